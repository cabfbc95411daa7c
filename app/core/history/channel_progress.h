#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

namespace tavix {

// The backend's progress record of one item (film, live channel or series).
// Immutable.
class ChannelProgress {
public:
    struct Fields {
        qint64 progressSeconds = 0;
        qint64 durationSeconds = 0;
        std::optional<QString> lastEpisodeId{};
        std::optional<qint64> lastSeason{};
        std::optional<qint64> lastEpisode{};
        qint64 watchedEpisodeCount = 0;
        qint64 totalEpisodeCount = 0;
        bool manuallyWatched = false;

        bool operator==(const Fields&) const = default;
    };

    explicit ChannelProgress(Fields fields) : m_f(std::move(fields)) {}

    // "progress_seconds" and "duration_seconds" required integers, the rest
    // optional; "last_episode_title" and "last_episode_stream_url" must be
    // text or null and are not kept. Throws JsonReadError.
    static ChannelProgress fromJson(const QJsonObject& json, const QString& path = QString());

    qint64 progressSeconds() const { return m_f.progressSeconds; }
    qint64 durationSeconds() const { return m_f.durationSeconds; }
    const std::optional<QString>& lastEpisodeId() const { return m_f.lastEpisodeId; }
    const std::optional<qint64>& lastSeason() const { return m_f.lastSeason; }
    const std::optional<qint64>& lastEpisode() const { return m_f.lastEpisode; }
    qint64 watchedEpisodeCount() const { return m_f.watchedEpisodeCount; }
    qint64 totalEpisodeCount() const { return m_f.totalEpisodeCount; }
    bool manuallyWatched() const { return m_f.manuallyWatched; }

    // One rule for every content type: the manual mark, else every known
    // episode watched, else (no total) an unstarted episode count with a
    // ratio of 0.9 or more.
    bool isCompleted() const;
    // Position over duration, not clamped (past the end gives more than 1);
    // 0 when the duration is below 1 s.
    double progressPercent() const;
    bool hasAnyHistory() const;

    bool operator==(const ChannelProgress& other) const = default;

private:
    Fields m_f;
};

}  // namespace tavix
