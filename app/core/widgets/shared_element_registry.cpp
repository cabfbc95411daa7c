/*
 * Keeps one list of tag and item pairs in order of registration, and answers searches by walking
 * it from the back. Beside it, m_watches holds one destroyed connection per registered item,
 * however many tags the item has. add opens that watch, while remove and forget drop it along with
 * the item's last entry, so entries do not outlive their item.
 */
#include "core/widgets/shared_element_registry.h"

#include <QSet>
#include <algorithm>

namespace tavix {

void SharedElementRegistry::add(const QString& tag, QObject* item) {
    if (tag.isEmpty() || item == nullptr)
        return;
    // Erasing the same pair first keeps it unique and moves it to the back: A, B, then A again
    // gives B, A.
    std::erase_if(m_entries, [&](const Entry& e) { return e.item == item && e.tag == tag; });
    m_entries.push_back(Entry{tag, item});
    if (!m_watches.contains(item)) {
        // By the time `destroyed` arrives the item is only a QObject: it is
        // used as a key, never dereferenced.
        m_watches.insert(item,
                         connect(item, &QObject::destroyed, this, [this](QObject* gone) { forget(gone); }));
    }
    Q_EMIT changed();
}

void SharedElementRegistry::remove(const QString& tag, QObject* item) {
    const auto removed =
        std::erase_if(m_entries, [&](const Entry& e) { return e.item == item && e.tag == tag; });
    if (removed == 0)
        return;
    unwatchIfUnused(item);
    Q_EMIT changed();
}

QObject* SharedElementRegistry::lookup(const QString& tag, const Filter& accept) const {
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (it->tag == tag && (!accept || accept(it->item)))
            return it->item;
    }
    return nullptr;
}

QStringList SharedElementRegistry::tags(const Filter& accept) const {
    QStringList result;
    QSet<QString> seen;
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        // A tag is marked seen only once an item passes the filter, so an older accepted item can
        // still bring in a tag whose newest item was refused.
        if (seen.contains(it->tag) || (accept && !accept(it->item)))
            continue;
        seen.insert(it->tag);
        result.append(it->tag);
    }
    return result;
}

bool SharedElementRegistry::contains(const QString& tag, QObject* item) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const Entry& e) { return e.item == item && e.tag == tag; });
}

void SharedElementRegistry::forget(QObject* item) {
    m_watches.remove(item);
    if (std::erase_if(m_entries, [&](const Entry& e) { return e.item == item; }) > 0)
        Q_EMIT changed();
}

void SharedElementRegistry::unwatchIfUnused(QObject* item) {
    const bool used =
        std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.item == item; });
    if (used)
        return;
    if (auto it = m_watches.find(item); it != m_watches.end()) {
        disconnect(*it);
        m_watches.erase(it);
    }
}

}  // namespace tavix
