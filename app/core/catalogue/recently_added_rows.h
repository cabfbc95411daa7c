#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

#include "data/local/tables/local_channel.h"
#include "models/channel.h"

namespace tavix {

class ChannelListWatch;
class Clock;
class LocalChannelRepository;

// The stored quality text's rank, compared exactly and case-sensitively:
// "4K" 4, "FHD"/"1080p" 3, "HD"/"720p" 2, "SD" 1, anything else 0.
int catalogueQualityRank(const QString& quality);

// One entry per TMDB title (type + TMDB id) in newest-first input: the best
// quality, then the lowest source order, then the earlier row wins, shown at
// the place of the title's first row; rows without a TMDB id stay where
// they are.
std::vector<LocalChannel> dedupByTmdb(const std::vector<LocalChannel>& rows);

// The light record of the home rows.
Channel localToChannel(const LocalChannel& row);

// The first result of a list watch (the watch ends with it).
QCoro::Task<std::vector<LocalChannel>> firstEmission(std::unique_ptr<ChannelListWatch> watch);

// The recently-added row of one type: the 60 newest rows of the last 30 days
// of every type, then those of `type` that are not hidden, one per title.
QCoro::Task<QList<Channel>> recentlyAddedByType(const LocalChannelRepository& channels,
                                                std::shared_ptr<Clock> clock, QString type,
                                                QStringList sourceIds, std::optional<qint64> kidsAge,
                                                QSet<QString> hiddenChannelIds);

// Films and series of the last 7 days (30 newest rows of any type first),
// not hidden, one per title.
QCoro::Task<QList<Channel>> newContent(const LocalChannelRepository& channels, std::shared_ptr<Clock> clock,
                                       QStringList sourceIds, std::optional<qint64> kidsAge,
                                       QSet<QString> hiddenChannelIds);

inline constexpr int kRecentlyAddedCount = 60;
inline constexpr int kNewContentCount = 30;
inline constexpr std::chrono::seconds kNewContentWindow{604800};

}  // namespace tavix
