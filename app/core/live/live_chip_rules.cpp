/*
 * Holds the chip order and the swipe rule as plain functions without state, plus the waiting
 * card's texts. A swipe's speed is checked first, then its sign picks the neighbour in the id
 * list.
 */
#include "core/live/live_chip_rules.h"

#include <cmath>

#include "core/guide/guide_channel_source.h"

namespace tavix {

QStringList liveChipIds(const QList<CategoryWithChannels>& categories) {
    // Favorites must stay first: selectedIndex counts on the same order, and a backward swipe from
    // the first category lands here.
    QStringList ids{QString::fromLatin1(kLiveFavoritesId)};
    for (const CategoryWithChannels& category : categories)
        ids.append(category.id);
    return ids;
}

std::optional<QString> adjacentLiveCategory(const QStringList& ids, const QString& current, bool forward) {
    const qsizetype at = ids.indexOf(current);
    if (at < 0)
        return std::nullopt;
    const qsizetype next = forward ? at + 1 : at - 1;
    if (next < 0 || next >= ids.size())
        return std::nullopt;
    return ids.at(next);
}

std::optional<QString> liveSwipeTarget(const QStringList& ids, const QString& current, double velocity) {
    // Written as a negated >= so that a NaN velocity, which fails every comparison, also gives no
    // target.
    if (!(std::abs(velocity) >= kLiveSwipeMinimumVelocity))
        return std::nullopt;
    // With ids fav, a, b and a current, -500 leads to b, 500 to fav, and 200 stops at the check
    // above.
    return adjacentLiveCategory(ids, current, velocity < 0);
}

LiveSyncWaitingTexts liveSyncWaitingTexts(bool liveSyncing) {
    LiveSyncWaitingTexts texts;
    texts.title =
        liveSyncing ? QStringLiteral("Les chaînes live arrivent") : QStringLiteral("Le direct se prépare");
    texts.body =
        liveSyncing
            ? QStringLiteral("Nous terminons la synchronisation des chaînes en direct pour cette source.")
            : QStringLiteral(
                  "Le catalogue principal se termine, puis les chaînes live seront ajoutées "
                  "automatiquement.");
    texts.contentPill = QStringLiteral("Catalogue principal en cours");
    texts.livePill = QStringLiteral("Chaînes live en synchronisation");
    return texts;
}

}  // namespace tavix
