/*
 * Steps the counter through setState, so from 4 bump returns 4 and leaves 5.
 */
#include "core/history/watched_revision.h"

namespace tavix {

int WatchedRevision::bump() {
    const int before = state();
    setState(before + 1);
    return before;
}

}  // namespace tavix
