/*
 * Keeps row indexes in a static hash, with a parallel key list that records arrival order for
 * eviction.
 */
#include "core/widgets/tv_row_focus_memory.h"

namespace tavix {

QHash<QString, int>& TvRowFocusMemory::indexes() {
    static QHash<QString, int> map;
    return map;
}

QStringList& TvRowFocusMemory::order() {
    static QStringList keys;
    return keys;
}

void TvRowFocusMemory::remember(const QString& rowKey, int index) {
    auto& map = indexes();
    if (!map.contains(rowKey)) {
        order().append(rowKey);
        // With 64 rows stored, a new key makes 65, so the oldest key leaves both containers.
        if (order().size() > kCapacity)
            map.remove(order().takeFirst());
    }
    map.insert(rowKey, index);
}

int TvRowFocusMemory::lastIndex(const QString& rowKey) {
    return indexes().value(rowKey, -1);
}

void TvRowFocusMemory::clear() {
    indexes().clear();
    order().clear();
}

}  // namespace tavix
