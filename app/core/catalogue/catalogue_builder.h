#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include <qcoro/qcorotask.h>

#include "core/catalogue/category_with_channels.h"

namespace tavix {

class Clock;
class LocalCategoryRepository;
class LocalChannelRepository;
class LocalEpgRepository;

// What the catalogue of one type is built from besides the catalogue file.
struct CatalogueScope {
    // The profile's sources, in list order.
    QStringList sourceIds;
    std::optional<qint64> kidsAge;
    QSet<QString> hiddenCategoryLocalIds;
    QSet<QString> hiddenChannelIds;
    // name + "|" + type to custom position.
    QHash<QString, qint64> orderByName;
};

// The repositories the catalogue reads; `epg` null: no guide data.
struct CatalogueReaders {
    const LocalCategoryRepository* categories = nullptr;
    const LocalChannelRepository* channels = nullptr;
    const LocalEpgRepository* epg = nullptr;
    const Clock* clock = nullptr;
};

inline constexpr int kInitialCategoryBatch = 30;
inline constexpr int kCategoryBatchGrowth = 50;

// The categories of `type` of every source with their first channels:
// hidden categories and channels left out, `limit` categories per source
// (hidden ones take no place), live channels hydrated when `hydrateEpg` and
// a guide reader is given, in custom order when any is stored.
QCoro::Task<QList<CategoryWithChannels>> catalogueForType(CatalogueReaders readers, CatalogueScope scope,
                                                          QString type, int limit, bool hydrateEpg = true);

// The order of the catalogue: the walk order when no custom position exists,
// else positioned categories first (by position), then the others by display
// order and walk order. Any stored position re-sorts every type.
QList<CategoryWithChannels> orderCatalogue(QList<CategoryWithChannels> walk,
                                           const QHash<QString, qint64>& orderByName);

// Attaches now-and-next guide data to the live channels of every entry with
// one repository call; each entry takes back its own slice.
QCoro::Task<QList<CategoryWithChannels>> hydrateCatalogueEpg(QList<CategoryWithChannels> entries,
                                                             const LocalEpgRepository& epg,
                                                             const Clock& clock);

}  // namespace tavix
