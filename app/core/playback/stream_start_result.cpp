/*
 * Turns the backend's JSON replies into start results, treating missing or wrongly typed fields as
 * absent or false instead of failing.
 */
#include "core/playback/stream_start_result.h"

#include <QJsonValue>

namespace tavix {

namespace {

// Empty text still counts as present, so callers that need a usable id must test for it, as
// startStream() does.
std::optional<QString> startReplyText(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

}  // namespace

StreamStartResult StreamStartResult::switchedTo(const QJsonObject& alternative) {
    StreamStartResult result{.allowed = true, .switched = true};
    result.streamUrl = startReplyText(alternative, "stream_url");
    result.channelId = startReplyText(alternative, "channel_id");
    result.sourceId = startReplyText(alternative, "source_id");
    return result;
}

StreamStartResult StreamStartResult::blocked(const QJsonValue& body) {
    // The default result has allowed = false, so the early return is still a refusal.
    StreamStartResult result;
    if (!body.isObject())
        return result;
    const QJsonObject object = body.toObject();
    // Only a JSON true sets the flag; the text "true" or the number 1 leaves it false.
    result.noSourceFree = object.value(QLatin1String("no_source_free")) == QJsonValue(true);
    result.activeProfileName = startReplyText(object, "active_profile_name");
    result.activeDeviceName = startReplyText(object, "active_device_name");
    return result;
}

}  // namespace tavix
