#pragma once

#include <QString>
#include <optional>

namespace tavix {

// One item of an extended M3U playlist.
struct M3UEntry {
    QString name;  // cleaned display name
    QString rawName;
    QString streamUrl;
    QString tvgId;
    QString logo;
    QString groupTitle;
    QString type;  // "live", "movie" or "series"
    QString quality;
    std::optional<int> year;  // release year of the raw name

    bool operator==(const M3UEntry&) const = default;
};

// What a series-like display name holds: show, season and episode.
struct SeriesInfo {
    QString showName;
    int season = 0;
    int episode = 0;

    bool operator==(const SeriesInfo&) const = default;
};

}  // namespace tavix
