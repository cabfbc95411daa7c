#pragma once

#include <QHashFunctions>
#include <QJsonObject>
#include <compare>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace tavix {

class HttpClient;

enum class SkipSegmentType { Intro, Recap, Outro };

// A stretch of an episode the viewer may jump over; 0 <= startMs < endMs.
struct SkipSegment {
    SkipSegmentType type = SkipSegmentType::Intro;
    qint64 startMs = 0;
    qint64 endMs = 0;

    bool operator==(const SkipSegment&) const = default;
};

// Where an episode's intro, recap and outro lie, as far as the backend knows.
struct SkipSegments {
    std::optional<SkipSegment> intro;
    std::optional<SkipSegment> recap;
    std::optional<SkipSegment> outro;

    bool operator==(const SkipSegments&) const = default;
    bool isEmpty() const { return !intro && !recap && !outro; }

    // Each of "intro", "recap" and "outro" must be an object whose "start_ms"
    // and "end_ms" are JSON integers with 0 <= start < end; anything else
    // drops that one segment only.
    static SkipSegments fromJson(const QJsonObject& json);

    // Intro, recap, outro in that order: the first with start <= position <
    // end - 1000. The last second of a segment is never active, so the skip
    // offer goes away before the segment ends.
    std::optional<SkipSegment> activeSegmentAt(qint64 positionMs) const;
};

// One episode of a series known to TMDB.
struct SkipSegmentsKey {
    qint64 tmdbId = 0;
    int season = 0;
    int episode = 0;

    auto operator<=>(const SkipSegmentsKey&) const = default;
    bool operator==(const SkipSegmentsKey&) const = default;
};

inline size_t qHash(const SkipSegmentsKey& key, size_t seed = 0) noexcept {
    return qHashMulti(seed, key.tmdbId, key.season, key.episode);
}

// GET "/skip-segments" for one episode. Every failure (request error, error
// status, a body that is not an object) gives the empty value: a missing
// skip button is all the viewer should notice.
QCoro::Task<SkipSegments> fetchSkipSegments(std::shared_ptr<HttpClient> client, SkipSegmentsKey key);

}  // namespace tavix
