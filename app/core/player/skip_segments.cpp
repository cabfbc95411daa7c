/*
 * Fetches and reads the skippable stretches of an episode, then answers which one covers a
 * playback position. The fetch passes the response object to fromJson, which checks each stretch
 * on its own, so one bad entry does not cost the others. activeSegmentAt works on the stored
 * result alone and needs no further request.
 */
#include "core/player/skip_segments.h"

#include <QUrlQuery>

#include "core/api/http_client.h"

namespace tavix {

namespace {

constexpr qint64 kInactiveTailMs = 1000;

// Only a number written as an integer counts: 1.5 or 9.0e3 do not.
std::optional<qint64> jsonInteger(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    // isDouble is true for every JSON number; the variant's type shows whether the value is held
    // as an integer.
    const QVariant variant = value.toVariant();
    if (variant.typeId() != QMetaType::LongLong)
        return std::nullopt;
    return variant.toLongLong();
}

std::optional<SkipSegment> segmentOf(const QJsonObject& json, const char* key, SkipSegmentType type) {
    const QJsonValue value = json.value(QLatin1String(key));
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject range = value.toObject();
    const std::optional<qint64> start = jsonInteger(range.value(QLatin1String("start_ms")));
    const std::optional<qint64> end = jsonInteger(range.value(QLatin1String("end_ms")));
    // An empty range (start equal to end) is dropped along with reversed and negative ones.
    if (!start || !end || *start < 0 || *start >= *end)
        return std::nullopt;
    return SkipSegment{type, *start, *end};
}

bool isActive(const std::optional<SkipSegment>& segment, qint64 positionMs) {
    // A segment from 10000 to 40000 is active from 10000 through 38999. One that lasts 1000 ms or
    // less is never active.
    return segment && segment->startMs <= positionMs && positionMs < segment->endMs - kInactiveTailMs;
}

}  // namespace

SkipSegments SkipSegments::fromJson(const QJsonObject& json) {
    SkipSegments segments;
    segments.intro = segmentOf(json, "intro", SkipSegmentType::Intro);
    segments.recap = segmentOf(json, "recap", SkipSegmentType::Recap);
    segments.outro = segmentOf(json, "outro", SkipSegmentType::Outro);
    return segments;
}

std::optional<SkipSegment> SkipSegments::activeSegmentAt(qint64 positionMs) const {
    // Where segments overlap, the order of this list decides which one is reported.
    for (const std::optional<SkipSegment>* segment : {&intro, &recap, &outro}) {
        if (isActive(*segment, positionMs))
            return *segment;
    }
    return std::nullopt;
}

// Both parameters are taken by value so that the coroutine keeps its own copies, and the client
// stays alive while the request is awaited.
QCoro::Task<SkipSegments> fetchSkipSegments(std::shared_ptr<HttpClient> client, SkipSegmentsKey key) {
    RequestOptions options;
    options.query.addQueryItem(QStringLiteral("tmdb_id"), QString::number(key.tmdbId));
    options.query.addQueryItem(QStringLiteral("season"), QString::number(key.season));
    options.query.addQueryItem(QStringLiteral("episode"), QString::number(key.episode));
    // Covers starting the request as well as awaiting it, so an exception from either gives the
    // empty value.
    try {
        auto request = client->get(QStringLiteral("/skip-segments"), options);
        const HttpResponse response = co_await request;
        if (!response.isSuccess() || !response.json.isObject())
            co_return SkipSegments();
        co_return SkipSegments::fromJson(response.json.toObject());
    } catch (const std::exception&) {
        co_return SkipSegments();
    }
}

}  // namespace tavix
