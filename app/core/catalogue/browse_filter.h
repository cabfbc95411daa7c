#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "models/channel.h"

namespace tavix {

// What BrowseFilter::copyWith changes besides the type: a given value
// replaces its field, a clear flag removes it, otherwise the field stays.
struct BrowseFilterChanges {
    std::optional<QString> genre{};
    std::optional<qint64> providerID{};
    std::optional<QString> country{};
    bool clearGenre = false;
    bool clearProviderID = false;
    bool clearCountry = false;
};

// The active filter of one type's browse grid. Genre and platform exclude
// each other only by the way the catalogue tab sets them; the record itself
// may hold both.
struct BrowseFilter {
    using Changes = BrowseFilterChanges;

    std::optional<QString> channelType;
    std::optional<QString> genre;
    QString sort = QStringLiteral("year");
    std::optional<qint64> providerID;
    std::optional<QString> country;

    // The type always replaces channelType; sort is "year" again.
    BrowseFilter copyWith(const QString& type, const Changes& changes = Changes()) const;
    // A genre or a platform is chosen: the grid asks the backend.
    bool isServerFiltered() const { return genre.has_value() || providerID.has_value(); }

    bool operator==(const BrowseFilter&) const = default;
};

// The browse grid's state: every entry loaded so far, the total (-1 while not
// counted), the last page loaded (from 1) and whether more may follow.
struct BrowseResult {
    QList<Channel> channels;
    qint64 total = -1;
    int page = 1;
    bool hasMore = false;
};

inline constexpr int kBrowsePageSize = 60;

}  // namespace tavix
