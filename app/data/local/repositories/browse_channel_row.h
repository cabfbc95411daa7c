#pragma once

#include <QString>
#include <optional>

namespace tavix {

// One entry of a grouped browse page: a title across the profile's sources,
// shown through its representative copy (highest quality, then lowest
// source order).
struct BrowseChannelRow {
    // Null only for the name groups of the catalogue browse.
    std::optional<qint64> tmdbId;
    QString type;
    QString title;
    std::optional<QString> posterUrl;
    // The largest year and rating of the group, not the representative's.
    std::optional<qint64> year;
    std::optional<double> rating;
    QString representativeChannelId;

    bool operator==(const BrowseChannelRow&) const = default;
};

}  // namespace tavix
