#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include "models/quality_variant.h"

namespace tavix {

class LocalCategoryRepository;
class LocalChannelRepository;
struct LocalChannel;

// The other copies of the title a detail page shows, with their category
// names; and the shown row's own names and raw name for its label. The
// empty value has all three empty.
struct ChannelQualityVariants {
    QList<QualityVariant> variants;
    QStringList ownCategoryNames;
    QString ownRawName;
};

// A copy as the detail page lists it (category names given, no source name).
QualityVariant detailQualityVariant(const LocalChannel& row, QStringList categoryNames);
// A copy as the player lists it (source name given, no category names).
QualityVariant playerQualityVariant(const LocalChannel& row, const QString& sourceName);

// The names without those of hidden categories, order kept.
QStringList withoutHiddenNames(const QStringList& names, const QSet<QString>& hiddenNames);

// The detail page's copies of a row within the profile's sources: the row
// itself and hidden channels left out. A missing row gives the empty value.
QCoro::Task<ChannelQualityVariants> channelQualityVariants(const LocalChannelRepository& channels,
                                                           const LocalCategoryRepository& categories,
                                                           QString channelId, QStringList sourceIds,
                                                           QSet<QString> hiddenChannelIds,
                                                           QSet<QString> hiddenCategoryNames);

// The player's copies of a row, itself included: live rows by their live
// group key across the sources, films and series by the copy rule.
QCoro::Task<QList<QualityVariant>> playerQualityVariants(const LocalChannelRepository& channels,
                                                         QString channelId,
                                                         QHash<QString, QString> sourceNames);

}  // namespace tavix
