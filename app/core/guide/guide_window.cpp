/*
 * Keeps the guide's time window and the present moment it is measured against, and converts
 * programmes into positions inside it. At live, each tick rereads the clock and moves the window
 * along; once shifted forward, both stand still until resetToLive(). The queries read only the
 * stored times, so their answers agree with each other between ticks.
 */
#include "core/guide/guide_window.h"

#include <algorithm>

namespace tavix {

GuideWindow::GuideWindow(std::shared_ptr<Clock> clock) : m_clock(std::move(clock)) {
    updateWindow();
}

QDateTime GuideWindow::floorToHalfHour(const QDateTime& time) {
    const QDateTime local = time.toLocalTime();
    const QTime clock = local.time();
    return QDateTime(local.date(), QTime(clock.hour(), clock.minute() < 30 ? 0 : 30));
}

void GuideWindow::startClock(std::function<void()> changed) {
    m_changed = std::move(changed);
    m_timer = m_clock->every(kTick, [this] { tick(); });
}

bool GuideWindow::isAtLivePosition() const {
    return m_start <= floorToHalfHour(m_now);
}

void GuideWindow::shiftForward() {
    m_start = m_start.addSecs(kShiftSeconds);
    m_end = m_start.addSecs(kWindowSeconds);
}

void GuideWindow::resetToLive() {
    // Uses the m_now of the last update rather than the clock; being at live again lets the next
    // tick catch up.
    m_start = floorToHalfHour(m_now);
    m_end = m_start.addSecs(kWindowSeconds);
}

void GuideWindow::updateWindow() {
    m_now = m_clock->now().toLocalTime();
    resetToLive();
}

void GuideWindow::tick() {
    // A window moved forward keeps its frozen present until it is back.
    if (!isAtLivePosition())
        return;
    updateWindow();
    if (m_changed)
        m_changed();
}

QList<GuideWindow::RulerSlot> GuideWindow::rulerSlots() const {
    const qint64 minutes = m_start.secsTo(m_end) / 60;
    // Rounds up, so a partial last half hour gets a slot: 120 minutes give 4, and 100 also give 4.
    const qint64 count = (minutes + 29) / 30;
    const bool live = isAtLivePosition();
    QList<RulerSlot> ruler;
    for (qint64 i = 0; i < count; ++i)
        ruler.append(RulerSlot{m_start.addSecs(i * 1800), i == 0 && live});
    return ruler;
}

std::optional<double> GuideWindow::nowLineFraction() const {
    if (m_now < m_start || m_now > m_end)
        return std::nullopt;
    const qint64 span = m_start.msecsTo(m_end);
    return double(m_start.msecsTo(m_now)) / double(span);
}

QList<EpgProgram> GuideWindow::visiblePrograms(const QList<EpgProgram>& programs) const {
    QList<EpgProgram> shown;
    for (const EpgProgram& program : programs) {
        // Both comparisons are strict: a programme that ends exactly at the window's start, or
        // starts at its end, is left out.
        if (program.startTime() < m_end && program.endTime() > m_start)
            shown.append(program);
    }
    return shown;
}

std::optional<GuideWindow::Cell> GuideWindow::cellFor(const EpgProgram& program, double width) const {
    // In a 20:00 to 22:00 window 1200 px wide, a programme from 19:30 to 20:30 is cut to start at
    // 20:00, has a share of 0.25 and gives x 1 and width 298. One wholly outside collapses onto an
    // edge, so its share is 0 and it gets no cell.
    const QDateTime s = std::clamp(program.startTime(), m_start, m_end);
    const QDateTime e = std::clamp(program.endTime(), m_start, m_end);
    const double span = double(m_start.msecsTo(m_end));
    const double share = double(s.msecsTo(e)) / span;
    if (share <= 0)
        return std::nullopt;
    const double left = double(m_start.msecsTo(s)) / span;
    // One pixel in from the left and two narrower: a 2 px gap between
    // neighbouring cells.
    return Cell{left * width + 1, std::clamp(share * width - 2, 0.0, width)};
}

bool GuideWindow::isCurrent(const EpgProgram& program) const {
    return program.startTime() < m_now && m_now < program.endTime();
}

double GuideWindow::progressOf(const EpgProgram& program) const {
    const qint64 length = program.startTime().msecsTo(program.endTime());
    if (length <= 0)
        return 0;
    return std::clamp(double(program.startTime().msecsTo(m_now)) / double(length), 0.0, 1.0);
}

int GuideWindow::currentProgramIndex(const QList<EpgProgram>& programs) const {
    for (qsizetype i = 0; i < programs.size(); ++i) {
        // Where programmes overlap, the earliest in the list wins.
        if (isCurrent(programs[i]))
            return int(i);
    }
    return -1;
}

}  // namespace tavix
