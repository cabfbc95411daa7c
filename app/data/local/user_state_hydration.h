#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/time/clock.h"
#include "data/local/hydrated_channel.h"
#include "models/channel.h"

namespace tavix {

class LocalChannelRepository;
class LocalDetailCacheRepository;
struct LocalChannel;

// Wraps the channel records of a favourites answer, same length and order.
QCoro::Task<QList<std::optional<HydratedChannel>>> hydrateUserStateChannels(QList<Channel> channels);

// Who the lookup acts for: the profile's sources and kids age. Rows of other
// sources, and rows the kids rule rejects, are never resolved to.
struct UserStateScope {
    QStringList sourceIds;
    std::optional<qint64> maxAge;
};

// Whether a row belongs to the scope's sources and passes its kids rule.
bool visibleInUserStateScope(const LocalChannel& row, const UserStateScope& scope);

// Resolves a virtual user-state item (a reference by source and source-local
// reference, by TMDB id, or by live channel name) to a local row, to a
// placeholder built from a fresh cached detail, or to nothing. First match
// wins: reference, then TMDB id (films and series only; then the cached
// detail), then the folded name (live items, or untyped items without a TMDB id).
QCoro::Task<std::optional<Channel>> resolveVirtualUserStateChannel(
    const LocalChannelRepository& channels, const LocalDetailCacheRepository& detailCache,
    std::optional<QString> sourceId, std::optional<QString> sourceLocalRef, qint64 tmdbId,
    QString contentType, std::optional<QString> channelName, UserStateScope scope,
    std::shared_ptr<Clock> clock = systemClock());

// The placeholder of a film or series known only from its cached detail.
Channel userStatePlaceholderChannel(qint64 tmdbId, const QString& contentType, const QJsonObject& detail,
                                    const QDateTime& now);

}  // namespace tavix
