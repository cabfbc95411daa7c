#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include "core/catalogue/category_with_channels.h"

namespace tavix {

class Clock;
class LocalChannelRepository;
class LocalEpgRepository;

// The key under which live categories merge: the cleaned name, folded for
// search; empty: the category never merges.
QString liveMergeKey(const QString& categoryName);

// The shortest non-empty cleaned member name (the first of equal length),
// else the first member's raw name.
QString mergedDisplayName(const QList<CategoryWithChannels>& members);

inline constexpr int kMergedRowGroups = 15;

// The live catalogue with the categories whose names clean to one key shown
// as one merged category of live groups (counted across the members, hidden
// representatives dropped after the limit), the unkeyed ones after the
// groups, the whole list hydrated once and ordered by display order.
// `sourceIds` bound the group queries to the profile's sources.
QCoro::Task<QList<CategoryWithChannels>> mergeLiveCatalogue(
    QList<CategoryWithChannels> live, QSet<QString> hiddenChannelIds, QStringList sourceIds,
    const LocalChannelRepository& channels, const LocalEpgRepository& epg, const Clock& clock);

}  // namespace tavix
