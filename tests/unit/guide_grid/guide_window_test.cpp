// The guide's time window: where it starts, how the 60 s clock moves it only
// at live, the ruler and now-line at 14:40 before and after a shift, and the
// cell geometry at the window's edges.

#include <gtest/gtest.h>

#include <memory>

#include "core/guide/guide_window.h"
#include "fakes/time/manual_clock.h"

namespace tavix {
namespace guide_window_test {

// Seconds can be given because rounding and clock ticks are tested just before and after a
// boundary.
QDateTime local(int hour, int minute, int second = 0) {
    return QDateTime(QDate(2026, 3, 2), QTime(hour, minute, second));
}

EpgProgram programme(const QString& id, const QDateTime& start, const QDateTime& end) {
    EpgProgram::Fields fields;
    fields.id = id;
    fields.title = id;
    fields.startTime = start;
    fields.endTime = end;
    return EpgProgram(fields);
}

// The slot holding the present is shown as "Now" in place of its start time, so one list
// comparison checks both the times and which slot is marked.
QStringList slotLabels(const GuideWindow& window) {
    QStringList labels;
    for (const auto& slot : window.rulerSlots())
        labels << (slot.isNow ? QStringLiteral("Now") : slot.start.toString(QStringLiteral("HH:mm")));
    return labels;
}

TEST(GuideWindow, FloorsToTheHalfHour) {
    struct Case {
        QDateTime time;
        QDateTime floor;
    };
    // Seconds are dropped along with the minutes: 14:29:59 still belongs to 14:00, and a time
    // already on the half hour stays as it is.
    const Case cases[] = {
        {local(14, 0), local(14, 0)},       {local(14, 29, 59), local(14, 0)}, {local(14, 30), local(14, 30)},
        {local(14, 59, 59), local(14, 30)}, {local(0, 15, 12), local(0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GuideWindow::floorToHalfHour(c.time), c.floor) << c.time.toString().toStdString();
}

TEST(GuideWindow, RulerAndNowLineAt1440AndAfterAShift) {
    auto clock = std::make_shared<ManualClock>(local(14, 40));
    GuideWindow window(clock);
    EXPECT_EQ(window.start(), local(14, 30));
    EXPECT_EQ(window.end(), local(16, 30));
    EXPECT_TRUE(window.isAtLivePosition());
    EXPECT_EQ(slotLabels(window), (QStringList{"Now", "15:00", "15:30", "16:00"}));
    ASSERT_TRUE(window.nowLineFraction());
    // 14:40 is ten minutes into the 120-minute window, hence 1/12.
    EXPECT_DOUBLE_EQ(*window.nowLineFraction(), 1.0 / 12.0);

    window.shiftForward();
    EXPECT_EQ(window.start(), local(15, 0));
    EXPECT_EQ(window.end(), local(17, 0));
    EXPECT_FALSE(window.isAtLivePosition());
    EXPECT_EQ(slotLabels(window), (QStringList{"15:00", "15:30", "16:00", "16:30"}));
    // The present, 14:40, now lies before the window's start at 15:00, so there is no line to
    // draw, and no slot is labelled "Now" either.
    EXPECT_FALSE(window.nowLineFraction());

    // Shifts have no upper limit; the reset goes back to the grid's "now".
    for (int i = 0; i < 100; ++i)
        window.shiftForward();
    // A hundred further steps of 30 minutes are 50 hours, so the window runs across midnight into
    // later days without being stopped.
    EXPECT_EQ(window.start(), local(15, 0).addSecs(100 * 1800));
    window.resetToLive();
    EXPECT_EQ(window.start(), local(14, 30));
    EXPECT_TRUE(window.isAtLivePosition());
}

TEST(GuideWindow, ClockMovesTheWindowOnlyAtLive) {
    // Created at 14:29:30: ticks come at 14:30:30, 14:31:30 … not on minutes.
    auto clock = std::make_shared<ManualClock>(local(14, 29, 30));
    GuideWindow window(clock);
    int changes = 0;
    window.startClock([&] { ++changes; });
    EXPECT_EQ(window.start(), local(14, 0));

    // At 14:30:29 the half hour has already passed, but the window stays at 14:00: it moves on a
    // tick, not when the wall clock crosses the boundary.
    clock->advance(std::chrono::seconds(59));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(window.start(), local(14, 0));
    clock->advance(std::chrono::seconds(1));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(window.now(), local(14, 30, 30));
    EXPECT_EQ(window.start(), local(14, 30));

    // Shifted forward: the present stays frozen until the window is back.
    window.shiftForward();
    // Five ticks fall in these minutes. While the window is away from live they neither call back
    // nor update the present.
    clock->advance(std::chrono::minutes(5));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(window.now(), local(14, 30, 30));
    window.resetToLive();
    // Going back to live does not read the clock. The window returns to the last present it knew,
    // 14:30:30, and catches up on the next tick, at 14:36:30.
    EXPECT_EQ(window.now(), local(14, 30, 30));
    clock->advance(std::chrono::seconds(60));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(window.now(), local(14, 36, 30));
}

TEST(GuideWindow, CellGeometryAtTheEdges) {
    auto clock = std::make_shared<ManualClock>(local(14, 10));
    GuideWindow window(clock);
    ASSERT_EQ(window.start(), local(14, 0));
    // With 960 px for 120 minutes, a minute is 8 px, which makes the expected values easy to check
    // by hand.
    const double width = 960;

    struct Case {
        QDateTime start;
        QDateTime end;
        bool drawn;
        double x;
        double cellWidth;
    };
    // A cell gives up 1 px on each side as a gap. The first case keeps 14:00 to 14:45, 360 px, so
    // it is 358 wide at x 1; the second starts at 952 and is 6 wide at x 953. One second is about
    // 0.13 px, less than the gap, so the width stops at 0. Programmes that merely touch the
    // window's start or end get no cell.
    const Case cases[] = {
        // Clamped at the left edge: three eighths of the width.
        {local(13, 45), local(14, 45), true, 1, width * 3 / 8 - 2},
        // One minute inside the right edge: 1/120 of the width less 2 px.
        {local(15, 59), local(17, 0), true, width * 119 / 120 + 1, width / 120 - 2},
        // Too narrow for the gap: clamped to 0.
        {local(15, 59, 59), local(17, 0), true, 0, 0},
        {local(13, 0), local(14, 0), false, 0, 0},
        {local(16, 0), local(17, 0), false, 0, 0},
    };
    for (const Case& c : cases) {
        const auto cell = window.cellFor(programme("p", c.start, c.end), width);
        // The check must stop the test on a mismatch, because the lines below dereference the
        // optional.
        ASSERT_EQ(cell.has_value(), c.drawn) << c.start.toString().toStdString();
        if (!c.drawn)
            continue;
        // For a cell narrowed to nothing the x in the table is not compared; its width still is.
        if (c.cellWidth > 0) {
            EXPECT_NEAR(cell->x, c.x, 1e-6);
        }
        EXPECT_NEAR(cell->width, c.cellWidth, 1e-6);
    }
    const QList<EpgProgram> all{programme("a", local(13, 0), local(14, 0)),
                                programme("b", local(14, 0), local(15, 0)),
                                programme("c", local(16, 0), local(17, 0))};
    // The same edge rule applies to the list: "a" ends exactly at the window's start and "c"
    // begins exactly at its end, so neither is visible.
    ASSERT_EQ(window.visiblePrograms(all).size(), 1);
    EXPECT_EQ(window.visiblePrograms(all).first().id(), "b");
}

TEST(GuideWindow, CurrentIsStrictAndProgressClamped) {
    auto clock = std::make_shared<ManualClock>(local(14, 10));
    GuideWindow window(clock);
    // Both ends are exclusive: at 14:10 sharp, the programme ending then is no longer current and
    // the one starting then is not yet.
    EXPECT_FALSE(window.isCurrent(programme("ends-now", local(13, 0), local(14, 10))));
    EXPECT_FALSE(window.isCurrent(programme("starts-now", local(14, 10), local(15, 0))));
    EXPECT_TRUE(window.isCurrent(programme("on", local(14, 0), local(14, 20))));
    EXPECT_DOUBLE_EQ(window.progressOf(programme("on", local(14, 0), local(14, 20))), 0.5);
    // Before the start the plain ratio would be negative, -50/60 here, so it is clamped to 0. The
    // zero-length programme below would divide by zero, and also reports 0.
    EXPECT_DOUBLE_EQ(window.progressOf(programme("later", local(15, 0), local(16, 0))), 0.0);
    EXPECT_DOUBLE_EQ(window.progressOf(programme("empty", local(14, 0), local(14, 0))), 0.0);

    const QList<EpgProgram> list{programme("past", local(13, 0), local(14, 0)),
                                 programme("on", local(14, 0), local(14, 20))};
    EXPECT_EQ(window.currentProgramIndex(list), 1);
    // A list with nothing on air gives -1, so callers have to check the index before using it.
    EXPECT_EQ(window.currentProgramIndex({programme("later", local(15, 0), local(16, 0))}), -1);
}

}  // namespace guide_window_test
}  // namespace tavix
