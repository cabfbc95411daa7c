/*
 * Turns keys, taps and focus reports of the guide grid into row moves, programme moves, playback
 * and loading of more rows. Row moves are requests: the view is asked to focus a row and answers
 * through `rowFocused`, which settles the state. Within a row, a programme index of -1 means live,
 * and moving sideways shifts the shared time window along. Select keys go through a hold detector
 * that ends in either playing or quick actions.
 */
#include "core/guide/guide_key_navigator.h"

#include <Qt>
#include <algorithm>

namespace tavix {

// Both hold callbacks use the row recorded at the press, so focus moving meanwhile does not change
// the target. They capture `this`, so the navigator must stay at its address while the hold can
// fire.
GuideKeyNavigator::GuideKeyNavigator(std::shared_ptr<Clock> clock, GuideWindow& window, Callbacks callbacks)
    : m_window(window),
      m_callbacks(std::move(callbacks)),
      m_hold(
          std::move(clock),
          [this] {
              if (m_callbacks.play && m_holdRow >= 0)
                  m_callbacks.play(m_holdRow);
          },
          [this] { openQuickActions(m_holdRow); }) {}

bool GuideKeyNavigator::isSelectKey(int key) {
    return key == Qt::Key_Select || key == Qt::Key_Return || key == Qt::Key_Enter;
}

void GuideKeyNavigator::setRows(int count, bool hasMore, std::function<QList<EpgProgram>(int)> programsOf) {
    m_rowCount = count;
    m_hasMore = hasMore;
    m_programsOf = std::move(programsOf);
}

// Call this after `setRows`, since kept Down presses are replayed against the new row count. With
// 20 rows, three presses at row 19 and then 40 rows, focus lands on 22; if no rows came, it stays
// at 19. It sends no callbacks.
void GuideKeyNavigator::setFocusedIndex(int row) {
    if (m_downPendingFrom >= 0 && row == m_downPendingFrom)
        row = std::min(row + m_downsPending, std::max(m_rowCount - 1, row));
    m_downPendingFrom = -1;
    m_downsPending = 0;
    m_requestedRow = -1;
    m_focusedIndex = row;
    m_focusedProgramIndex = -1;
}

QList<EpgProgram> GuideKeyNavigator::programsOf(int row) const {
    if (!m_programsOf || row < 0 || row >= m_rowCount)
        return {};
    return m_programsOf(row);
}

std::optional<QString> GuideKeyNavigator::focusedProgramId() const {
    if (m_focusedProgramIndex < 0)
        return std::nullopt;
    // Programmes are fetched anew, and the list may have become shorter than the stored index.
    const QList<EpgProgram> programs = programsOf(m_focusedIndex);
    if (m_focusedProgramIndex >= programs.size())
        return std::nullopt;
    return programs[m_focusedProgramIndex].id();
}

void GuideKeyNavigator::changed() {
    if (m_callbacks.changed)
        m_callbacks.changed();
}

bool GuideKeyNavigator::handleKey(int key, bool pressed, bool autoRepeat) {
    // Another key after a Down kept for the next page: the user moved on.
    if (pressed && key != Qt::Key_Down) {
        m_downPendingFrom = -1;
        m_downsPending = 0;
    }
    if (isSelectKey(key)) {
        // Repeats and a second key during a hold change nothing; every
        // Select and Enter event is still the grid's.
        if (autoRepeat)
            return true;
        if (pressed) {
            // A second select key during a hold must not replace the recorded row.
            if (!m_hold.holding())
                m_holdRow = m_focusedIndex;
            m_hold.press(key);
        } else {
            m_hold.release(key);
        }
        return true;
    }
    if (!pressed)
        return false;
    // Quick presses count from the row already asked for, not the one still focused: with focus on
    // 4 and 5 requested, Down asks for 6.
    const int from = m_requestedRow >= 0 ? m_requestedRow : m_focusedIndex;
    switch (key) {
        case Qt::Key_Up:
            if (from > 0)
                requestRow(from - 1);
            return true;
        case Qt::Key_Down:
            if (from < m_rowCount - 1)
                requestRow(from + 1);
            // At the last loaded row the next page may be on its way: the
            // press is kept for it rather than lost.
            else if (from == m_rowCount - 1 && m_hasMore) {
                // Presses kept for another row do not carry over; the count starts again.
                if (m_downPendingFrom != from)
                    m_downsPending = 0;
                m_downPendingFrom = from;
                ++m_downsPending;
            }
            return true;
        case Qt::Key_Right:
            navigateRight();
            return true;
        case Qt::Key_Left:
            navigateLeft();
            return true;
        case Qt::Key_Escape:
        case Qt::Key_Back:
            // At live or on the current programme Back belongs to the page.
            if (m_focusedProgramIndex < 1)
                return false;
            backToLive();
            return true;
        default:
            return false;
    }
}

void GuideKeyNavigator::requestRow(int row) {
    if (!m_callbacks.focusRow)
        return;
    // Set before the callback, because `rowFocused` may run inside it and clears the request.
    // Without a callback nothing is recorded, or later presses would count from a row that never
    // gets focus.
    m_requestedRow = row;
    m_callbacks.focusRow(row);
}

void GuideKeyNavigator::navigateRight() {
    const QList<EpgProgram> programs = programsOf(m_focusedIndex);
    if (programs.isEmpty()) {
        m_window.shiftForward();
        changed();
        return;
    }
    if (m_focusedProgramIndex < 0) {
        // From live without a programme on air this lands on the second
        // programme: the first press counts from the first one.
        m_focusedProgramIndex = std::max(m_window.currentProgramIndex(programs), 0);
    }
    // With programme 2 on air, the first press from live goes to 3. The window shifts at most once
    // per press, even for a programme reaching far beyond its end.
    if (m_focusedProgramIndex < programs.size() - 1) {
        ++m_focusedProgramIndex;
        const EpgProgram& next = programs[m_focusedProgramIndex];
        if (next.startTime() > m_window.end() || next.endTime() > m_window.end())
            m_window.shiftForward();
        changed();
        notifyFocusedProgram();
        return;
    }
    // Past the last programme the window still moves on, without limit.
    m_window.shiftForward();
    changed();
}

void GuideKeyNavigator::navigateLeft() {
    const QList<EpgProgram> programs = programsOf(m_focusedIndex);
    if (programs.isEmpty()) {
        if (m_callbacks.moveLeft)
            m_callbacks.moveLeft();
        return;
    }
    const int current = m_window.currentProgramIndex(programs);
    // With programme 2 on air, index 4 moves to 3 and stops there. From 3 the step reaches 2, so
    // the same press returns to live and also calls `moveLeft`.
    if (m_focusedProgramIndex >= 0 && m_focusedProgramIndex > current) {
        --m_focusedProgramIndex;
        if (m_focusedProgramIndex > current) {
            changed();
            notifyFocusedProgram();
            return;
        }
    }
    if (m_focusedProgramIndex >= 0)
        backToLive();
    if (m_callbacks.moveLeft)
        m_callbacks.moveLeft();
}

void GuideKeyNavigator::backToLive() {
    // Cleared before the notification, which then reports the programme on air instead of the one
    // left behind.
    m_focusedProgramIndex = -1;
    m_window.resetToLive();
    changed();
    notifyFocusedProgram();
}

void GuideKeyNavigator::notifyFocusedProgram() {
    if (!m_callbacks.focusChanged)
        return;
    const QList<EpgProgram> programs = programsOf(m_focusedIndex);
    // At live this reports the programme on air, or the row's first one if none is; a row without
    // programmes reports none.
    std::optional<EpgProgram> program;
    if (m_focusedProgramIndex >= 0 && m_focusedProgramIndex < programs.size()) {
        program = programs[m_focusedProgramIndex];
    } else if (!programs.isEmpty()) {
        const int current = m_window.currentProgramIndex(programs);
        program = programs[current >= 0 ? current : 0];
    }
    m_callbacks.focusChanged(m_focusedIndex, program);
}

void GuideKeyNavigator::rowFocused(int row) {
    if (row != m_focusedIndex)
        m_focusedProgramIndex = -1;
    // A report for the same row keeps the waiting Down presses; focus on any other row drops them.
    if (row != m_downPendingFrom) {
        m_downPendingFrom = -1;
        m_downsPending = 0;
    }
    // A late report for row 5 leaves a newer request for row 6 standing, so the next press still
    // counts from 6.
    if (row == m_requestedRow)
        m_requestedRow = -1;
    m_focusedIndex = row;
    changed();
    notifyFocusedProgram();
    if (mayLoadMore() && row >= m_rowCount - kLoadMoreRows)
        m_callbacks.loadMore();
}

void GuideKeyNavigator::scrolled(double offset, double maxExtent) {
    if (mayLoadMore() && offset >= maxExtent - kLoadMoreDistance)
        m_callbacks.loadMore();
}

void GuideKeyNavigator::tapped(int row) {
    if (m_callbacks.play)
        m_callbacks.play(row);
}

void GuideKeyNavigator::secondaryTapped(int row) {
    openQuickActions(row);
}

void GuideKeyNavigator::openQuickActions(int row) {
    // The hold is reset first, even if the row is negative or no callback is set.
    m_hold.reset();
    if (m_callbacks.openQuickActions && row >= 0)
        m_callbacks.openQuickActions(row);
}

}  // namespace tavix
