#pragma once

#include <QList>
#include <functional>
#include <memory>
#include <optional>

#include "base/time/clock.h"
#include "core/guide/guide_window.h"
#include "core/widgets/select_hold_tracker.h"
#include "models/epg_program.h"

namespace tavix {

// The guide grid's remote-control rules: which row and which programme of
// that row have focus, what the arrows, Select (tap and 550 ms hold) and
// Back do to them and to the time window, and when more rows are asked for.
// The view reports focus and scrolling; everything it must do in return
// comes back through the callbacks.
class GuideKeyNavigator {
public:
    // Rows within this many of the end ask for more when they gain focus.
    static constexpr int kLoadMoreRows = 5;
    // A scroll this close to the end (in pixels) asks for more.
    static constexpr double kLoadMoreDistance = 320;

    struct Callbacks {
        // Move keyboard focus to this row; the view answers with rowFocused().
        std::function<void(int row)> focusRow;
        // The focused row or programme changed (the banner follows).
        std::function<void(int row, const std::optional<EpgProgram>& program)> focusChanged;
        std::function<void(int row)> play;
        std::function<void(int row)> openQuickActions;
        // Focus leaves the grid to the left.
        std::function<void()> moveLeft;
        // Absent where there is nothing more to load.
        std::function<void()> loadMore;
        // The window or the focused programme moved: redraw.
        std::function<void()> changed;
    };

    GuideKeyNavigator(std::shared_ptr<Clock> clock, GuideWindow& window, Callbacks callbacks);

    // The rows: how many, whether more can be loaded, and each row's
    // programme list (current and upcoming, by start).
    void setRows(int count, bool hasMore, std::function<QList<EpgProgram>(int row)> programsOf);
    void setHasMore(bool hasMore) { m_hasMore = hasMore; }
    // The row to focus; the programme focus is cleared. Downs pressed on
    // that row while it was the last one loaded, with more to come, move on
    // from it here once the rows have grown past it, one row each.
    void setFocusedIndex(int row);

    int focusedIndex() const { return m_focusedIndex; }
    // Index into the focused row's programme list; -1 at live.
    int focusedProgramIndex() const { return m_focusedProgramIndex; }
    // The id of the focused programme, or nothing at live.
    std::optional<QString> focusedProgramId() const;

    // A key event on the focused row; true when it is consumed.
    bool handleKey(int key, bool pressed, bool autoRepeat);
    // A row's focus handle gained focus.
    void rowFocused(int row);
    // The list scrolled; `offset` and `maxExtent` in pixels.
    void scrolled(double offset, double maxExtent);
    // Pointer on a row.
    void tapped(int row);
    void secondaryTapped(int row);
    // The view went away or lost the keys: a pending hold is dropped.
    void cancelHold() { m_hold.reset(); }

    static bool isSelectKey(int key);

private:
    QList<EpgProgram> programsOf(int row) const;
    void navigateRight();
    void navigateLeft();
    void backToLive();
    void notifyFocusedProgram();
    void openQuickActions(int row);
    bool mayLoadMore() const { return m_hasMore && bool(m_callbacks.loadMore); }
    void changed();
    void requestRow(int row);

    GuideWindow& m_window;
    Callbacks m_callbacks;
    SelectHoldTracker m_hold;
    int m_rowCount = 0;
    bool m_hasMore = false;
    std::function<QList<EpgProgram>(int)> m_programsOf;
    int m_focusedIndex = 0;
    int m_focusedProgramIndex = -1;
    // The last loaded row Down was pressed on while more rows loaded, and how
    // many times; -1 for none. Any other row taking focus or any other key
    // forgets them.
    int m_downPendingFrom = -1;
    int m_downsPending = 0;
    // The row last asked of the view and not focused yet; -1 for none. The
    // view gives the focus a turn later, and Up or Down pressed meanwhile
    // step on from the asked row rather than from the one being left.
    int m_requestedRow = -1;
    int m_holdRow = -1;
};

}  // namespace tavix
