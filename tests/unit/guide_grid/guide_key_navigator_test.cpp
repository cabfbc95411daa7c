// The guide grid's keys: programme steps right and left with the window
// shifts they cause, Back, Up and Down at the ends, the 550 ms Select hold,
// and the requests for more rows by focus and by scrolling.

#include <gtest/gtest.h>

#include <Qt>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/guide/guide_key_navigator.h"
#include "fakes/time/manual_clock.h"

namespace tavix {
namespace guide_key_navigator_test {

QDateTime local(int hour, int minute) {
    return QDateTime(QDate(2026, 3, 2), QTime(hour, minute));
}

EpgProgram programme(const QString& id, const QDateTime& start, const QDateTime& end) {
    EpgProgram::Fields fields;
    fields.id = id;
    fields.title = id;
    fields.startTime = start;
    fields.endTime = end;
    return EpgProgram(fields);
}

class GuideKeys : public testing::Test {
protected:
    GuideKeyNavigator::Callbacks callbacks() {
        GuideKeyNavigator::Callbacks callbacks;
        callbacks.focusRow = [this](int row) {
            focusRequests << row;
            if (viewAnswersLater)
                unanswered << row;
            else
                navigator.rowFocused(row);
        };
        callbacks.focusChanged = [this](int row, const std::optional<EpgProgram>& program) {
            reports << QStringLiteral("%1:%2").arg(row).arg(program ? program->id() : QStringLiteral("-"));
        };
        callbacks.play = [this](int row) { played << row; };
        callbacks.openQuickActions = [this](int row) { quickActions << row; };
        callbacks.moveLeft = [this] { ++movedLeft; };
        callbacks.loadMore = [this] { ++loadMoreCalls; };
        return callbacks;
    }

    void setRows(QList<QList<EpgProgram>> rows, bool hasMore = false) {
        m_rows = std::move(rows);
        navigator.setRows(int(m_rows.size()), hasMore, [this](int row) { return m_rows.value(row); });
    }

    bool press(int key) { return navigator.handleKey(key, true, false); }
    bool release(int key) { return navigator.handleKey(key, false, false); }

    // 14:40: window 14:30-16:30.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(local(14, 40));
    GuideWindow window{clock};
    QList<QList<EpgProgram>> m_rows;
    QList<int> focusRequests;
    // The grid gives the focus on its next turn, as the QML view does: the
    // rows asked for wait here until answerView().
    bool viewAnswersLater = false;
    QList<int> unanswered;
    void answerView() {
        const QList<int> rows = std::exchange(unanswered, {});
        for (int row : rows)
            navigator.rowFocused(row);
    }
    QStringList reports;
    QList<int> played;
    QList<int> quickActions;
    int movedLeft = 0;
    int loadMoreCalls = 0;
    GuideKeyNavigator navigator{clock, window, callbacks()};
};

// A current (14:00-15:00), B (15:00-17:00, beyond the window), C (17:00-18:00).
QList<EpgProgram> abc() {
    return {programme("A", local(14, 0), local(15, 0)), programme("B", local(15, 0), local(17, 0)),
            programme("C", local(17, 0), local(18, 0))};
}

TEST_F(GuideKeys, RightAndLeftThroughProgrammes) {
    setRows({abc()});
    // From live, Right focuses B; B ends after the window, so it shifts once.
    EXPECT_TRUE(press(Qt::Key_Right));
    EXPECT_EQ(navigator.focusedProgramIndex(), 1);
    EXPECT_EQ(window.start(), local(15, 0));
    EXPECT_EQ(reports.last(), "0:B");
    // To C (starts after the window end of 17:00? no: at 17:00, ends 18:00).
    EXPECT_TRUE(press(Qt::Key_Right));
    EXPECT_EQ(navigator.focusedProgramIndex(), 2);
    EXPECT_EQ(window.start(), local(15, 30));
    // On the last programme Right only moves the window, without a report.
    const auto reportsBefore = reports.size();
    EXPECT_TRUE(press(Qt::Key_Right));
    EXPECT_EQ(navigator.focusedProgramIndex(), 2);
    EXPECT_EQ(window.start(), local(16, 0));
    EXPECT_EQ(reports.size(), reportsBefore);
    // Left from C focuses B and stays in the grid.
    EXPECT_TRUE(press(Qt::Key_Left));
    EXPECT_EQ(navigator.focusedProgramIndex(), 1);
    EXPECT_EQ(movedLeft, 0);
    EXPECT_EQ(reports.last(), "0:B");
    // Left from B: back to live and on to the sidebar in one press.
    EXPECT_TRUE(press(Qt::Key_Left));
    EXPECT_EQ(navigator.focusedProgramIndex(), -1);
    EXPECT_EQ(window.start(), local(14, 30));
    EXPECT_EQ(movedLeft, 1);
    EXPECT_EQ(reports.last(), "0:A");
    // At live Left goes straight on.
    EXPECT_TRUE(press(Qt::Key_Left));
    EXPECT_EQ(movedLeft, 2);
}

TEST_F(GuideKeys, RightFromLiveWithTheFirstProgrammeInTheFutureSkipsToTheSecond) {
    setRows({{programme("X", local(15, 0), local(15, 30)), programme("Y", local(15, 30), local(16, 0)),
              programme("Z", local(16, 0), local(16, 30))}});
    press(Qt::Key_Right);
    EXPECT_EQ(navigator.focusedProgramIndex(), 1);
    EXPECT_EQ(reports.last(), "0:Y");
    EXPECT_EQ(window.start(), local(14, 30));
}

TEST_F(GuideKeys, EmptyRowShiftsRightAndLeavesLeft) {
    setRows({{}});
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    EXPECT_EQ(window.start(), local(15, 30));
    EXPECT_TRUE(reports.isEmpty());
    press(Qt::Key_Left);
    EXPECT_EQ(movedLeft, 1);
    // The empty row's Left does not bring the window back.
    EXPECT_EQ(window.start(), local(15, 30));
}

TEST_F(GuideKeys, BackIsHandledOnlyFromTheSecondProgrammeOn) {
    setRows({{programme("P", local(13, 0), local(14, 0)), programme("A", local(14, 0), local(15, 0)),
              programme("B", local(15, 0), local(15, 30))}});
    // At live: passed on.
    EXPECT_FALSE(press(Qt::Key_Back));
    EXPECT_FALSE(press(Qt::Key_Escape));
    press(Qt::Key_Right);  // current is A (index 1): focus B (index 2)
    ASSERT_EQ(navigator.focusedProgramIndex(), 2);
    EXPECT_TRUE(press(Qt::Key_Back));
    EXPECT_EQ(navigator.focusedProgramIndex(), -1);
    EXPECT_EQ(window.start(), local(14, 30));
    EXPECT_EQ(reports.last(), "0:A");

    // Index 0 is passed on too.
    setRows({{programme("X", local(15, 0), local(15, 30)), programme("Y", local(15, 30), local(16, 0))}});
    navigator.setFocusedIndex(0);
    press(Qt::Key_Right);
    ASSERT_EQ(navigator.focusedProgramIndex(), 1);
    press(Qt::Key_Left);
    EXPECT_FALSE(press(Qt::Key_Back));
}

TEST_F(GuideKeys, UpAndDownAreConsumedAtTheEnds) {
    setRows({abc(), abc(), abc()});
    EXPECT_TRUE(press(Qt::Key_Up));
    EXPECT_TRUE(focusRequests.isEmpty());
    EXPECT_TRUE(press(Qt::Key_Down));
    EXPECT_TRUE(press(Qt::Key_Down));
    EXPECT_TRUE(press(Qt::Key_Down));
    EXPECT_EQ(focusRequests, (QList<int>{1, 2}));
    EXPECT_EQ(navigator.focusedIndex(), 2);
    EXPECT_TRUE(press(Qt::Key_Up));
    EXPECT_EQ(navigator.focusedIndex(), 1);
}

TEST_F(GuideKeys, AnotherRowKeepsTheShiftedWindowButClearsTheProgramme) {
    setRows({abc(), abc()});
    press(Qt::Key_Right);
    ASSERT_EQ(window.start(), local(15, 0));
    press(Qt::Key_Down);
    EXPECT_EQ(navigator.focusedIndex(), 1);
    EXPECT_EQ(navigator.focusedProgramIndex(), -1);
    EXPECT_EQ(window.start(), local(15, 0));
    // The banner shows the new row's current programme.
    EXPECT_EQ(reports.last(), "1:A");
}

TEST_F(GuideKeys, SelectHoldAt549And550Ms) {
    setRows({abc(), abc()});
    struct Case {
        int holdMs;
        bool plays;
        bool opens;
    };
    const Case cases[] = {{300, true, false}, {549, true, false}, {550, false, true}, {2000, false, true}};
    for (int key : {int(Qt::Key_Select), int(Qt::Key_Return)}) {
        for (const Case& c : cases) {
            played.clear();
            quickActions.clear();
            EXPECT_TRUE(press(key));
            // Repeats and a second key during the hold are swallowed.
            EXPECT_TRUE(navigator.handleKey(key, true, true));
            EXPECT_TRUE(press(Qt::Key_Enter));
            EXPECT_TRUE(release(Qt::Key_Enter));
            clock->advance(std::chrono::milliseconds(c.holdMs));
            EXPECT_TRUE(release(key));
            EXPECT_EQ(played.size(), c.plays ? 1 : 0) << c.holdMs;
            EXPECT_EQ(quickActions.size(), c.opens ? 1 : 0) << c.holdMs;
        }
    }
}

TEST_F(GuideKeys, PointerPlaysAndOpensQuickActions) {
    setRows({abc(), abc()});
    navigator.tapped(1);
    navigator.secondaryTapped(0);
    EXPECT_EQ(played, (QList<int>{1}));
    EXPECT_EQ(quickActions, (QList<int>{0}));
}

TEST_F(GuideKeys, LoadMoreByFocusAndByScroll) {
    QList<QList<EpgProgram>> rows;
    for (int i = 0; i < 60; ++i)
        rows.append(QList<EpgProgram>{});
    setRows(rows, true);
    navigator.rowFocused(54);
    EXPECT_EQ(loadMoreCalls, 0);
    navigator.rowFocused(55);
    EXPECT_EQ(loadMoreCalls, 1);
    navigator.scrolled(3000, 3400);
    EXPECT_EQ(loadMoreCalls, 1);
    navigator.scrolled(3080, 3400);
    EXPECT_EQ(loadMoreCalls, 2);
    // Nothing more to load: no requests.
    navigator.setHasMore(false);
    navigator.rowFocused(59);
    navigator.scrolled(3400, 3400);
    EXPECT_EQ(loadMoreCalls, 2);
}

// Downs on the last loaded row while more rows load are kept for them: the
// rows grown past it, the focus set again on that row moves on one row per
// Down, at most to the last row.
// With nothing more to load, another row focused or another key, nothing is
// kept.
TEST_F(GuideKeys, DownsAtTheLoadedEndMoveOnOnceTheRowsArrive) {
    struct Case {
        const char* name;
        bool hasMore;
        // What happens between the Down and the rows' growth.
        std::function<void(GuideKeyNavigator&)> meanwhile;
        int landsOn;
    };
    const std::vector<Case> cases{
        {"more to come", true, [](GuideKeyNavigator&) {}, 60},
        {"two Downs, two rows", true,
         [](GuideKeyNavigator& keys) { keys.handleKey(Qt::Key_Down, true, false); }, 61},
        {"more Downs than rows come", true,
         [](GuideKeyNavigator& keys) {
             for (int i = 0; i < 70; ++i)
                 keys.handleKey(Qt::Key_Down, true, false);
         },
         119},
        {"nothing more to load", false, [](GuideKeyNavigator&) {}, 59},
        {"then Up", true, [](GuideKeyNavigator& keys) { keys.handleKey(Qt::Key_Up, true, false); }, 58},
        {"then Right", true, [](GuideKeyNavigator& keys) { keys.handleKey(Qt::Key_Right, true, false); }, 59},
        {"then Select", true,
         [](GuideKeyNavigator& keys) {
             keys.handleKey(Qt::Key_Return, true, false);
             keys.handleKey(Qt::Key_Return, false, false);
         },
         59},
        {"then another row", true, [](GuideKeyNavigator& keys) { keys.rowFocused(20); }, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        focusRequests.clear();
        setRows(QList<QList<EpgProgram>>(60), c.hasMore);
        navigator.setFocusedIndex(59);
        navigator.rowFocused(59);
        EXPECT_TRUE(press(Qt::Key_Down)) << "consumed at the end either way";
        EXPECT_TRUE(focusRequests.isEmpty());
        c.meanwhile(navigator);
        // The grid's owner with the next page: more rows, then the focused
        // row it keeps.
        setRows(QList<QList<EpgProgram>>(120), true);
        navigator.setFocusedIndex(navigator.focusedIndex());
        EXPECT_EQ(navigator.focusedIndex(), c.landsOn);
        // Kept once: a later list leaves the row alone.
        setRows(QList<QList<EpgProgram>>(180), true);
        navigator.setFocusedIndex(navigator.focusedIndex());
        EXPECT_EQ(navigator.focusedIndex(), c.landsOn);
    }
}

// Keys come faster than the view moves the focus (a busy frame lets several
// arrive in one turn): each press steps on from the row last asked for, so
// none is lost.
TEST_F(GuideKeys, PressesBeforeTheViewAnswersEachMoveOneRow) {
    struct Case {
        const char* name;
        QList<int> keys;
        QList<int> asked;
        int endsOn;
    };
    const std::vector<Case> cases{
        {"three Downs", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, {11, 12, 13}, 13},
        {"Down then Up", {Qt::Key_Down, Qt::Key_Up}, {11, 10}, 10},
        {"three Ups", {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up}, {9, 8, 7}, 7},
        {"Downs past the end", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down},
         {11, 12, 13, 14}, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setRows(QList<QList<EpgProgram>>(15), false);
        navigator.setFocusedIndex(10);
        navigator.rowFocused(10);
        focusRequests.clear();
        viewAnswersLater = true;
        for (int key : c.keys)
            EXPECT_TRUE(press(key));
        EXPECT_EQ(focusRequests, c.asked);
        answerView();
        viewAnswersLater = false;
        EXPECT_EQ(navigator.focusedIndex(), c.endsOn);
        // Answered: the next press steps from the focused row again.
        focusRequests.clear();
        press(Qt::Key_Up);
        EXPECT_EQ(focusRequests, QList<int>{c.endsOn - 1});
    }
}

// The rows not grown (a reload of the first page): the focus stays.
TEST_F(GuideKeys, ADownKeptForRowsThatDoNotComeChangesNothing) {
    setRows(QList<QList<EpgProgram>>(60), true);
    navigator.setFocusedIndex(59);
    navigator.rowFocused(59);
    press(Qt::Key_Down);
    setRows(QList<QList<EpgProgram>>(60), true);
    navigator.setFocusedIndex(59);
    EXPECT_EQ(navigator.focusedIndex(), 59);
}

}  // namespace guide_key_navigator_test
}  // namespace tavix
