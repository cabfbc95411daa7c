#pragma once

#include <QDateTime>
#include <QList>
#include <functional>
#include <memory>
#include <optional>

#include "base/time/clock.h"
#include "models/epg_program.h"

namespace tavix {

// The guide grid's two hours of time: where the window starts, the grid's
// own "now", and the geometry that follows from both. "Now" is read from the
// clock at creation and then only by the 60 s tick while the window sits at
// live, so a window moved forward shows a frozen present until it returns.
class GuideWindow {
public:
    static constexpr qint64 kWindowSeconds = 7200;
    static constexpr qint64 kShiftSeconds = 1800;
    static constexpr Clock::Duration kTick{60000};

    // One slot of the time ruler.
    struct RulerSlot {
        QDateTime start;
        // The first slot at live reads "Now" instead of its time.
        bool isNow = false;
    };

    // Where a programme's cell goes inside a timeline `width` pixels wide.
    struct Cell {
        double x = 0;
        double width = 0;
    };

    explicit GuideWindow(std::shared_ptr<Clock> clock);

    // The same local day and hour at minute 0 or 30, seconds cleared.
    static QDateTime floorToHalfHour(const QDateTime& time);

    // Starts the 60 s clock; `changed` runs after each tick that moved the
    // window (only at live). Ticks count from this call, not from minute
    // boundaries.
    void startClock(std::function<void()> changed);

    const QDateTime& now() const { return m_now; }
    const QDateTime& start() const { return m_start; }
    const QDateTime& end() const { return m_end; }

    bool isAtLivePosition() const;
    void shiftForward();
    // Back to the half hour of the grid's "now"; "now" is not re-read.
    void resetToLive();

    QList<RulerSlot> rulerSlots() const;
    // Share of the window's width at which the now-line stands, or nothing
    // when "now" lies outside the window.
    std::optional<double> nowLineFraction() const;

    // Programmes that overlap the window at all.
    QList<EpgProgram> visiblePrograms(const QList<EpgProgram>& programs) const;
    // Nothing when the programme covers none of the window.
    std::optional<Cell> cellFor(const EpgProgram& program, double width) const;
    // On air at the grid's "now", both ends excluded.
    bool isCurrent(const EpgProgram& program) const;
    // Elapsed share of a programme at the grid's "now", within 0..1; 0 for a
    // programme without length.
    double progressOf(const EpgProgram& program) const;
    // The first programme on air, or -1.
    int currentProgramIndex(const QList<EpgProgram>& programs) const;

private:
    void updateWindow();
    void tick();

    std::shared_ptr<Clock> m_clock;
    QDateTime m_now;
    QDateTime m_start;
    QDateTime m_end;
    std::function<void()> m_changed;
    TimerHandle m_timer;
};

}  // namespace tavix
