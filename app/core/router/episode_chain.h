#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>

namespace tavix {

// One episode of a series as the player is handed it.
struct EpisodeChainEntry {
    QString id;
    QString title;
    // Holds the panel account: only the player reads it; texts take it
    // through redactSecrets.
    QString streamUrl;
    qint64 season = 0;
    qint64 number = 0;
    std::optional<qint64> durationSeconds;

    bool operator==(const EpisodeChainEntry&) const = default;
};

// Every episode of one copy of a series, in play order, under the channel id
// the player saves progress with. Immutable and shared by every launch map
// of the series: a map names its neighbours by index into it instead of
// nesting their maps (which would copy the series once per episode and
// could never point back).
class EpisodeChain {
public:
    EpisodeChain(QString channelId, QList<EpisodeChainEntry> entries)
        : m_channelId(std::move(channelId)), m_entries(std::move(entries)) {}

    const QString& channelId() const { return m_channelId; }
    const QList<EpisodeChainEntry>& entries() const { return m_entries; }
    qsizetype size() const { return m_entries.size(); }

    // The launch map of entry `index` (which must be in range): "streamUrl",
    // "title", "channelId", "episodeId", "episodeSeason", "episodeNumber",
    // "seriesTotalEpisodeCount", "expectedDurationSeconds" when the episode
    // has a duration, and "previousEpisode" / "nextEpisode" as an
    // EpisodeChainLink except on the first / last entry.
    static QVariantMap launchMap(const std::shared_ptr<const EpisodeChain>& chain, qsizetype index);

private:
    QString m_channelId;
    QList<EpisodeChainEntry> m_entries;
};

// "previousEpisode" and "nextEpisode" of a chained launch map: a place in a
// shared chain, turned into that episode's own launch map on demand.
struct EpisodeChainLink {
    std::shared_ptr<const EpisodeChain> chain;
    qsizetype index = -1;

    bool isValid() const { return chain && index >= 0 && index < chain->size(); }
    // The linked episode's launch map; empty when the link is not valid.
    QVariantMap map() const;

    bool operator==(const EpisodeChainLink& other) const {
        return chain == other.chain && index == other.index;
    }
};

// A neighbour value of a launch map as a map: a nested map as it is, a
// chain link resolved; none for anything else (absent, null, wrong type).
std::optional<QVariantMap> linkedEpisodeMap(const QVariant& value);

}  // namespace tavix

Q_DECLARE_METATYPE(tavix::EpisodeChainLink)
