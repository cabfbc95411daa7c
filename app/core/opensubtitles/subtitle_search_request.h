#pragma once

#include <QString>
#include <optional>

namespace tavix {

// What a subtitle search is for: the playing title.
struct SubtitleSearchRequest {
    QString channelId;
    qint64 tmdbId = 0;
    std::optional<int> season;
    std::optional<int> episode;
    std::optional<QString> preferredLanguage;
};

}  // namespace tavix
