#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/state/async_notifier_provider.h"
#include "core/xtream/xtream_panel_credentials.h"

namespace tavix {

class HttpClient;
class LocalChannelRepository;

struct EpisodeDetail {
    QString id;
    QString title;
    qint64 episodeNumber = 0;
    qint64 seasonNumber = 0;
    // Empty when the panel gave no id. Holds the panel account: pass it only
    // to the player, and through redactSecrets to any text.
    QString streamUrl;
    std::optional<QString> durationLabel;
    std::optional<qint64> durationSeconds;
    std::optional<QString> imageUrl;
    std::optional<double> rating;
};

struct EpisodeSeason {
    qint64 seasonNumber = 0;
    std::optional<QString> name;
    // By episode number; never empty.
    QList<EpisodeDetail> episodes;
};

inline constexpr std::chrono::milliseconds kPanelConnectTimeout{10000};
inline constexpr std::chrono::milliseconds kPanelReceiveTimeout{20000};
inline constexpr std::chrono::milliseconds kPanelSendTimeout{10000};

// "1h 02min", "2min 05s", "45s"; none when absent or not above 0.
std::optional<QString> formatEpisodeDuration(std::optional<qint64> seconds);

// One episode of the panel's reply. `seasonIndex` stands in for a missing or
// unreadable "season". Throws JsonReadError when info's picture, plot or
// release date is neither text nor null.
EpisodeDetail parseEpisode(const QJsonObject& episode, qint64 seasonIndex, const QString& host,
                           const XtreamPanelCredentials& account);
// The seasons of the reply's "episodes", in season-key order; an odd shape
// gives none.
QList<EpisodeSeason> seasonsFromEpisodes(const QJsonValue& episodes, const QString& host,
                                         const XtreamPanelCredentials& account);

// What the episode loader reads and calls.
struct EpisodesDependencies {
    std::shared_ptr<LocalChannelRepository> channels;
    // The panel client: not the backend's (no token, health or cache).
    std::shared_ptr<HttpClient> panel;
    std::shared_ptr<HttpClient> backend;
    std::function<QCoro::Task<QString>()> profileId;
    std::function<QCoro::Task<std::optional<XtreamPanelCredentials>>(QString profileId, QString sourceId)>
        credentials;
};

// The seasons of an Xtream series row from its panel. Every expected failure
// (no such series row, no account, unreachable panel, odd reply) gives an
// empty list and one "[episodes] " console line; the episode count is then
// pushed to the backend in the background.
QCoro::Task<QList<EpisodeSeason>> loadSeriesEpisodes(EpisodesDependencies deps, QString channelId);

class EpisodesNotifier : public AsyncNotifier<QList<EpisodeSeason>> {
public:
    EpisodesNotifier(EpisodesDependencies deps, QString channelId);

protected:
    QCoro::Task<QList<EpisodeSeason>> build(Ref& ref) override;

private:
    EpisodesDependencies m_deps;
    QString m_channelId;
};

}  // namespace tavix
