/*
 * Resolves a channel id to a stored live row, counts the channel's quality copies across the
 * sources and hands a tile carrying that count to live navigation. The work runs in a spawned
 * coroutine, and the page may be destroyed during its awaits, so it travels as a guarded pointer
 * that is tested again after the reads. The container travels as a plain pointer and has to
 * outlive the coroutine.
 */
#include "providers/live_channel_opener.h"

#include <QPointer>

#include "base/async/spawn.h"
#include "data/local/channel_from_local.h"
#include "providers/database_providers.h"
#include "providers/playback_providers.h"
#include "providers/source_providers.h"

namespace tavix {

LiveChannelOpener::LiveChannelOpener(ProviderContainer& container, QObject* parent)
    : QObject(parent), m_container(container) {}

void LiveChannelOpener::open(const QString& channelId, const QString& liveCategoryId) {
    QPointer<QObject> page(this);
    ProviderContainer* container = &m_container;
    // The lambda captures nothing: a coroutine copies its parameters into its own frame, while
    // captures would be gone with the lambda object.
    spawn(
        [](QPointer<QObject> page, ProviderContainer* container, QString id,
           QString category) -> QCoro::Task<void> {
            const auto repository = container->read(localChannelRepositoryProvider);
            auto finding = repository->findById(id);
            const std::optional<LocalChannel> row = co_await finding;
            if (!row || !page || row->type != QLatin1String("live"))
                co_return;
            QStringList sourceIds;
            // If the sources fail to load, the id list stays empty and the opening goes on.
            try {
                auto loading = container->future(sourcesProvider);
                const QList<Source> sources = co_await loading;
                for (const Source& source : sources)
                    sourceIds << source.id();
            } catch (...) {
            }
            const Channel channel = channelFromLocal(*row);
            auto counting =
                repository->liveQualityVariantsAcrossSources(channel.effectiveLiveGroupKey(), sourceIds);
            const std::vector<LocalChannel> copies = co_await counting;
            if (!page)
                co_return;
            Channel::Changes changes;
            // At least one copy is reported: an empty result gives 1, three copies give 3.
            changes.qualityVariantCount = std::max<qint64>(1, qint64(copies.size()));
            const Channel tile = channel.copyWith(changes);
            LiveTvNavigation navigation = liveTvNavigation(*container);
            auto navigating =
                navigation.navigate(page, tile, QList<Channel>{tile}, tile.name(),
                                    category.isEmpty() ? std::nullopt : std::optional<QString>(category));
            co_await navigating;
        }(page, container, channelId, liveCategoryId),
        QStringLiteral("opening a live channel"));
}

}  // namespace tavix
