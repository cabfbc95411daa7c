#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

namespace tavix {

struct LocalChannel;

// Which title a watched item is, as the backend is told: by TMDB id and type
// when known, else by name, plus its source reference when both parts exist.
struct ContentIdentity {
    std::optional<qint64> tmdbId;
    std::optional<QString> sourceId;
    std::optional<QString> sourceLocalRef;
    std::optional<QString> channelName;
    std::optional<QString> contentType;

    static ContentIdentity fromLocalChannel(const LocalChannel& row);

    bool hasTmdb() const;
    bool hasSourceRef() const;
    QJsonObject toIdentityBody() const;

    bool operator==(const ContentIdentity&) const = default;
};

}  // namespace tavix
