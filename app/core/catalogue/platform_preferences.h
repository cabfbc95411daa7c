#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace tavix {

// The user's own order of the platform cards and the platforms hidden from
// them. The default (both empty) stands in until the stored one is read.
class PlatformPreferences {
public:
    PlatformPreferences() = default;
    PlatformPreferences(QList<qint64> hidden, QList<qint64> order);

    // Ids in the order they were hidden; no id twice.
    const QList<qint64>& hiddenIds() const { return m_hidden; }
    bool isHidden(qint64 id) const { return m_hidden.contains(id); }
    const QList<qint64>& order() const { return m_order; }

    PlatformPreferences copyWith(std::optional<QList<qint64>> hidden = std::nullopt,
                                 std::optional<QList<qint64>> order = std::nullopt) const;

    bool operator==(const PlatformPreferences&) const = default;

private:
    QList<qint64> m_hidden;
    QList<qint64> m_order;
};

// A stored id list: split at ",", pieces trimmed, those that are not
// decimal integers skipped; none or empty gives the empty list.
QList<qint64> parseIds(const std::optional<QString>& stored);
// The ids in decimal, joined with "," and no spaces.
QString joinIds(const QList<qint64>& ids);

// `ids` with the id at `oldIndex` moved: `newIndex` counts positions as a
// drag-and-drop list does, before the id is taken out (so moving one place
// down passes the index two below). Indices outside the list change nothing.
QList<qint64> reorderIds(QList<qint64> ids, int oldIndex, int newIndex);

namespace detail {

template <typename T, typename IdOf>
QList<T> orderPlatforms(const QList<T>& items, const PlatformPreferences& preferences, IdOf idOf,
                        bool keepHidden) {
    if (items.isEmpty())
        return items;
    // A repeated id: the later item wins the index.
    QHash<qint64, qsizetype> index;
    for (qsizetype i = 0; i < items.size(); ++i)
        index.insert(idOf(items.at(i)), i);
    QList<T> result;
    for (const qint64 id : preferences.order()) {
        const auto it = index.constFind(id);
        if (it == index.cend())
            continue;
        const qsizetype at = it.value();
        index.erase(it);
        if (keepHidden || !preferences.isHidden(id))
            result.append(items.at(at));
    }
    for (const T& item : items) {
        const qint64 id = idOf(item);
        if (!index.contains(id))
            continue;
        index.remove(id);
        if (keepHidden || !preferences.isHidden(id))
            result.append(item);
    }
    return result;
}

}  // namespace detail

// The cards: the user's ordered platforms first, then the others in server
// order, hidden ones left out. Ids the list lacks change nothing.
template <typename T, typename IdOf>
QList<T> applyPlatformPreferences(const QList<T>& items, const PlatformPreferences& preferences, IdOf idOf) {
    return detail::orderPlatforms(items, preferences, idOf, false);
}

// The management list: the same order with the hidden platforms kept.
template <typename T, typename IdOf>
QList<T> orderedAllPlatforms(const QList<T>& items, const PlatformPreferences& preferences, IdOf idOf) {
    return detail::orderPlatforms(items, preferences, idOf, true);
}

}  // namespace tavix
