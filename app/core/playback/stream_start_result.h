#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

namespace tavix {

// What the backend (or the external-use probe) answered to a stream start.
struct StreamStartResult {
    bool allowed = false;
    bool switched = false;
    bool noSourceFree = false;
    bool externalInUse = false;
    std::optional<QString> streamUrl{};
    std::optional<QString> channelId{};
    std::optional<QString> sourceId{};
    std::optional<QString> activeProfileName{};
    std::optional<QString> activeDeviceName{};

    static StreamStartResult allowedResult() { return StreamStartResult{.allowed = true}; }
    static StreamStartResult externalInUseResult() { return StreamStartResult{.externalInUse = true}; }
    // From the "alternative" object of a switched answer; values that are no
    // text count as absent.
    static StreamStartResult switchedTo(const QJsonObject& alternative);
    // From the body of a 409 answer (anything but an object gives no names).
    static StreamStartResult blocked(const QJsonValue& body);

    bool operator==(const StreamStartResult&) const = default;
};

// One copy of the playing content on another of the profile's sources,
// offered to the backend when a stream starts.
struct StreamAlternative {
    QString sourceId{};
    QString channelId{};
    QString streamUrl{};

    bool operator==(const StreamAlternative&) const = default;
};

}  // namespace tavix
