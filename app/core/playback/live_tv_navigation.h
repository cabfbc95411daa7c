#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "core/catalogue/live_zapping_state.h"
#include "core/playback/play_launcher.h"
#include "models/channel.h"
#include "models/quality_variant.h"
#include "models/source.h"

namespace tavix {

class LocalChannelRepository;
class TokenStorage;

// Opens a live channel: picks the copy of the station to play (the one
// remembered for its live group, else the one the user picks in the live
// quality sheet, which is then remembered), hands the zapping list to the
// live state and pushes "/player" with a live launch map.
//
// `page` is the calling page (its view model): once it has gone nothing
// more happens.
class LiveTvNavigation {
public:
    static constexpr auto kPreferencePrefix = "live_quality_";

    struct Dependencies {
        std::function<std::shared_ptr<LocalChannelRepository>()> repository;
        // The profile's sources; a failure gives the empty list.
        std::function<QCoro::Task<QList<Source>>()> sources;
        // Channels in hidden categories; a failure gives the empty set.
        std::function<QCoro::Task<QSet<QString>>()> hiddenChannelIds;
        std::function<std::shared_ptr<TokenStorage>()> tokens;
        std::function<QCoro::Task<std::optional<QualityVariant>>(std::optional<QString> rememberedQuality,
                                                                 std::optional<QString> rememberedSourceId,
                                                                 QList<QualityVariant> copies)>
            showLiveQualityPicker;
        std::function<void(LiveTvState)> replaceLiveState;
        std::function<void(const QString& address, const QVariant& extra)> push;
        PlayLauncher::Dependencies launcher;
    };

    explicit LiveTvNavigation(Dependencies dependencies);

    // Starts the navigation and returns at once.
    void navigateToLiveTv(QPointer<QObject> page, Channel channel, std::optional<QList<Channel>> channels,
                          std::optional<QString> title, std::optional<QString> liveCategoryId);
    // The same, awaitable.
    QCoro::Task<void> navigate(QPointer<QObject> page, Channel channel,
                               std::optional<QList<Channel>> channels, std::optional<QString> title,
                               std::optional<QString> liveCategoryId);

    // The copy to play, or none when the sheet was dismissed or the page went.
    QCoro::Task<std::optional<Channel>> resolveLiveQualityChannel(QPointer<QObject> page,
                                                                  std::optional<QString> liveCategoryId,
                                                                  Channel channel,
                                                                  bool forceShowPicker = false);

private:
    QCoro::Task<void> launch(QPointer<QObject> page, Channel channel, QList<Channel> channels,
                             std::optional<QString> title);

    Dependencies m_deps;
};

// The first copy that matches a remembered pair: same quality and source;
// with no source remembered, the first of that quality. A remembered source
// that no longer holds the quality matches nothing.
std::optional<QualityVariant> matchRememberedLiveQuality(const QList<QualityVariant>& copies,
                                                         const QString& quality, const QString& sourceId);

}  // namespace tavix
