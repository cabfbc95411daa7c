/*
 * Turns a channel's replay state into what the sheet shows and into the player's launch arguments.
 * refresh() takes a snapshot of the state and regroups it by day; the getters then read only that
 * snapshot. Opening a tile takes two steps: openProgram() stores the launch, and launchPending()
 * later pushes it and disposes of the model.
 */
#include "core/catchup/catchup_programs_sheet_model.h"

#include "core/catchup/catchup_launch.h"
#include "core/catchup/catchup_texts.h"

namespace tavix {

namespace {

constexpr int kKeyLeft = 0x01000012;   // Qt::Key_Left
constexpr int kKeyRight = 0x01000014;  // Qt::Key_Right

QString clockTime(const QDateTime& time) {
    return time.toLocalTime().toString(QStringLiteral("HH:mm"));
}

}  // namespace

CatchupProgramsSheetModel::CatchupProgramsSheetModel(CatchupSheetDependencies deps, Channel channel,
                                                     QObject* parent)
    : QObject(parent), m_deps(std::move(deps)), m_channel(std::move(channel)) {
    refresh();
}

// The snapshot and the day groups must change together, since the groups hold positions in the
// snapshot's programme list. Without a state callback the sheet keeps a default state.
void CatchupProgramsSheetModel::refresh() {
    m_state = m_deps.state ? m_deps.state() : AsyncValue<CatchupProgramsResult>();
    // A state holding both a value and an error gets no days, in line with status(), which tests
    // for the error first.
    m_days = m_state.hasValue() && !m_state.hasError()
                 ? CatchupDays::group(m_state.value().programs, m_deps.locale)
                 : std::vector<CatchupDay>();
    Q_EMIT changed();
}

QString CatchupProgramsSheetModel::status() const {
    if (m_state.hasError())
        return QStringLiteral("error");
    if (!m_state.hasValue())
        return QStringLiteral("loading");
    return m_state.value().programs.empty() ? QStringLiteral("empty") : QStringLiteral("ready");
}

QString CatchupProgramsSheetModel::title() const {
    return m_channel.localizedTitle(m_deps.language);
}

QString CatchupProgramsSheetModel::logoUrl() const {
    return m_channel.logoUrl().value_or(QString());
}

QString CatchupProgramsSheetModel::replayDaysText() const {
    const qint64 days = m_channel.tvArchiveDuration();
    return days > 0 ? catchup_texts::daysOfReplay(int(days)) : QString();
}

QStringList CatchupProgramsSheetModel::days() const {
    QStringList labels;
    for (const CatchupDay& day : m_days)
        labels.append(day.label);
    return labels;
}

int CatchupProgramsSheetModel::selectedDay() const {
    // A refresh can leave fewer days than the stored selection: with 5 stored and 3 days left, day
    // 0 is shown. The stored number is kept, so it applies again if the days return.
    return m_selectedDay < int(m_days.size()) ? m_selectedDay : 0;
}

const CatchupDay* CatchupProgramsSheetModel::selected() const {
    return m_days.empty() ? nullptr : &m_days[size_t(selectedDay())];
}

// Maps a tile position within the selected day to the programme in the snapshot. The pointer is
// good only until the next refresh(), and null for a position outside the day, which callers use
// as their bounds check.
const CatchupProgram* CatchupProgramsSheetModel::programmeAt(int index) const {
    const CatchupDay* day = selected();
    if (!day || index < 0 || index >= int(day->programmes.size()))
        return nullptr;
    return &m_state.value().programs[size_t(day->programmes[size_t(index)])];
}

QVariantList CatchupProgramsSheetModel::programmes() const {
    QVariantList tiles;
    const CatchupDay* day = selected();
    if (!day)
        return tiles;
    for (int i = 0; i < int(day->programmes.size()); ++i) {
        const CatchupProgram& p = *programmeAt(i);
        const QString start = clockTime(p.start());
        const QString end = clockTime(p.end());
        tiles.append(QVariantMap{
            {QStringLiteral("title"), p.title()},
            {QStringLiteral("description"), p.description().value_or(QString())},
            {QStringLiteral("startTime"), start},
            {QStringLiteral("endTime"), end},
            {QStringLiteral("accessibleName"),
             p.title() + QStringLiteral(", ") + start + QStringLiteral(" - ") + end},
        });
    }
    return tiles;
}

void CatchupProgramsSheetModel::selectDay(int index) {
    // Out-of-range positions are ignored, which is what stops moveDay() at both ends; choosing the
    // stored day again emits nothing.
    if (index < 0 || index >= int(m_days.size()) || index == m_selectedDay)
        return;
    m_selectedDay = index;
    Q_EMIT changed();
}

void CatchupProgramsSheetModel::moveDay(int delta) {
    // Steps from the day shown rather than the stored one, which may be out of range.
    selectDay(selectedDay() + delta);
}

bool CatchupProgramsSheetModel::dayKey(int key) {
    if (key == kKeyLeft) {
        moveDay(-1);
        return true;
    }
    if (key == kKeyRight) {
        moveDay(1);
        return true;
    }
    return false;
}

void CatchupProgramsSheetModel::swipeEnded(double velocity) {
    if (velocity <= -kSwipeVelocity)
        moveDay(1);
    else if (velocity >= kSwipeVelocity)
        moveDay(-1);
}

void CatchupProgramsSheetModel::retry() {
    if (m_deps.retry)
        m_deps.retry();
}

QVariantMap CatchupProgramsSheetModel::launchMap(int index) const {
    const CatchupProgram* programme = programmeAt(index);
    if (!programme)
        return {};
    // The tile above starts next: the day is listed newest first.
    return CatchupLaunch::launchMap(*programme, programmeAt(index - 1));
}

bool CatchupProgramsSheetModel::openProgram(int index) {
    // Replaces a launch still waiting; an invalid position clears it.
    m_pending = launchMap(index);
    return !m_pending.isEmpty();
}

void CatchupProgramsSheetModel::launchPending(bool openerShown) {
    // Emptied before the push, so hasPendingLaunch() is already false while the route opens.
    const QVariantMap launch = std::exchange(m_pending, QVariantMap());
    if (openerShown && !launch.isEmpty() && m_deps.push)
        m_deps.push(QStringLiteral("/player"), launch);
    // The sheet is gone by now; so is the reason for this model.
    deleteLater();
}

}  // namespace tavix
