/*
 * Turns a catalogue id into playback: a coroutine looks the row up in the local repository,
 * converts it to a Channel, adds the playback hint its type or runtime calls for and hands it to
 * the play launcher. Nothing is kept between calls.
 */
#include "providers/channel_play_opener.h"

#include <QPointer>

#include "base/async/spawn.h"
#include "data/local/channel_from_local.h"
#include "providers/database_providers.h"
#include "providers/playback_providers.h"

namespace tavix {

ChannelPlayOpener::ChannelPlayOpener(ProviderContainer& container, QObject* parent)
    : QObject(parent), m_container(container) {}

void ChannelPlayOpener::play(const QString& channelId) {
    QPointer<QObject> page(this);
    ProviderContainer* container = &m_container;
    // The lambda takes its values as parameters instead of captures, because a coroutine copies
    // its parameters into its frame while captures would die with the temporary lambda.
    spawn(
        [](QPointer<QObject> page, ProviderContainer* container, QString id) -> QCoro::Task<void> {
            const auto repository = container->read(localChannelRepositoryProvider);
            auto finding = repository->findById(id);
            const std::optional<LocalChannel> row = co_await finding;
            // The page is checked after the lookup, since this object can be destroyed while the
            // coroutine is suspended.
            if (!row || !page)
                co_return;
            const Channel channel = channelFromLocal(*row);
            // Stays empty for a title that is neither live nor has a positive runtime; a runtime
            // of 90 becomes 5400 seconds.
            QVariantMap map;
            if (channel.type() == QLatin1String("live")) {
                // One channel alone: no zapping list.
                map.insert(QStringLiteral("isLive"), true);
            } else if (channel.tmdbRuntime() && *channel.tmdbRuntime() > 0) {
                // A film's known runtime bounds the playback before the
                // engine reports its own duration.
                map.insert(QStringLiteral("expectedDurationSeconds"), *channel.tmdbRuntime() * 60);
            }
            PlayLauncher launcher = playLauncher(*container);
            auto launching = launcher.launch(page, channel, map, channel.name());
            co_await launching;
        }(page, container, channelId),
        QStringLiteral("opening a title"));
}

}  // namespace tavix
