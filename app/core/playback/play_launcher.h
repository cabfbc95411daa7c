#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "core/shell/snack_bar_service.h"
#include "models/channel.h"

namespace tavix {

class LocalChannelRepository;
class XtreamUrlBuilder;

// Opens the player for a catalogue item: makes sure the launch map carries a
// playable address, runs the play-time TMDB check alongside (so a corrected
// match is written before the player opens), and pushes "/player". Also
// tells the player which address plays a catalogue item.
//
// `page` is the calling page (its view model): once it has gone, a launch
// pushes nothing and shows nothing.
class PlayLauncher {
public:
    static constexpr auto kPlayerRoute = "/player";

    struct Dependencies {
        std::function<std::shared_ptr<LocalChannelRepository>()> repository;
        std::function<std::shared_ptr<XtreamUrlBuilder>()> urlBuilder;
        // The current profile's id; throws when there is none.
        std::function<QCoro::Task<QString>()> profileId;
        // Never throws.
        std::function<QCoro::Task<bool>(QString channelId)> ensureTmdbValidated;
        std::function<void(const QString& address, const QVariant& extra)> push;
        // May be empty: the notice then shows nowhere.
        std::function<void(SnackBarMessage)> showSnackBar;
    };

    explicit PlayLauncher(Dependencies dependencies);

    // The caller's map with "streamUrl", "title" and (unless the map has one)
    // "channelId" set; true when the player was pushed.
    QCoro::Task<bool> launch(QPointer<QObject> page, Channel channel, QVariantMap callerMap,
                             std::optional<QString> title);
    // A prepared map (title and every other key in place); resolves the
    // address only when the map has none.
    QCoro::Task<bool> launchWithExtra(QPointer<QObject> page, Channel channel, QVariantMap map);

    QCoro::Task<std::optional<QString>> resolveUrl(Channel channel);
    QCoro::Task<std::optional<QString>> resolveByChannelId(QString channelId);
    // One address (or none) per channel, in order, resolved together.
    QCoro::Task<QList<std::optional<QString>>> resolveUrls(QList<Channel> channels);

    // "Playback unavailable, check your source" for 3 s.
    static SnackBarMessage unavailableNotice();

private:
    QCoro::Task<bool> finish(QPointer<QObject> page, std::optional<QString> address, QVariantMap map);

    Dependencies m_deps;
};

}  // namespace tavix
