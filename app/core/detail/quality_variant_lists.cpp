/*
 * Finds the copies of one channel row in the local database and shapes them for the detail page or
 * the player. Both tasks load the row first, stop with an empty result if it is missing or no
 * source is given, then search and map the found rows through a shared base. The detail path adds
 * category names and filters hidden entries; the player path adds source names and filters
 * nothing.
 */
#include "core/detail/quality_variant_lists.h"

#include "core/quality/language_tag.h"
#include "data/local/repositories/local_category_repository.h"
#include "data/local/repositories/local_channel_repository.h"
#include "data/local/tables/local_channel.h"

namespace tavix {

namespace {

// Fills what both lists share and leaves categoryNames and sourceName to the callers. A missing
// address becomes empty text, and the language tag is read from the raw name, not the cleaned one.
QualityVariant qualityVariantBase(const LocalChannel& row) {
    QualityVariant copy;
    copy.channelId = row.id;
    copy.quality = row.quality;
    copy.streamUrl = row.streamUrl.value_or(QString());
    copy.name = row.cleanedName;
    copy.sourceId = row.sourceId;
    copy.rawName = row.rawName;
    copy.languageTag = extractLanguageTag(row.rawName);
    return copy;
}

}  // namespace

QualityVariant detailQualityVariant(const LocalChannel& row, QStringList categoryNames) {
    QualityVariant copy = qualityVariantBase(row);
    copy.categoryNames = std::move(categoryNames);
    return copy;
}

QualityVariant playerQualityVariant(const LocalChannel& row, const QString& sourceName) {
    QualityVariant copy = qualityVariantBase(row);
    copy.sourceName = sourceName;
    return copy;
}

QStringList withoutHiddenNames(const QStringList& names, const QSet<QString>& hiddenNames) {
    if (hiddenNames.isEmpty())
        return names;
    QStringList kept;
    for (const QString& name : names) {
        if (!hiddenNames.contains(name))
            kept.append(name);
    }
    return kept;
}

// Texts and lists are taken by value because they must survive each suspension; the repositories
// are references, so the caller keeps them alive until the task ends.
QCoro::Task<ChannelQualityVariants> channelQualityVariants(const LocalChannelRepository& channels,
                                                           const LocalCategoryRepository& categories,
                                                           QString channelId, QStringList sourceIds,
                                                           QSet<QString> hiddenChannelIds,
                                                           QSet<QString> hiddenCategoryNames) {
    auto finding = channels.findById(channelId);
    const std::optional<LocalChannel> row = co_await finding;
    if (!row || sourceIds.isEmpty())
        co_return ChannelQualityVariants{};
    auto searching = channels.findVariantsForContent(*row, sourceIds);
    const std::vector<LocalChannel> copies = co_await searching;

    // One lookup covers the row and its copies. The row's id goes in first and is skipped in the
    // loop, so it is asked for once even if the search returns the row too.
    QStringList ids{row->id};
    for (const LocalChannel& copy : copies) {
        if (copy.id != row->id)
            ids.append(copy.id);
    }
    auto naming = categories.getCategoryNamesByChannelIds(ids);
    const QHash<QString, QStringList> names = co_await naming;

    ChannelQualityVariants result;
    for (const LocalChannel& copy : copies) {
        if (copy.id == row->id || hiddenChannelIds.contains(copy.id))
            continue;
        result.variants.append(
            detailQualityVariant(copy, withoutHiddenNames(names.value(copy.id), hiddenCategoryNames)));
    }
    // With no other copy left, the own names are dropped too: callers get the empty value, not a
    // half-filled one.
    if (result.variants.isEmpty())
        co_return ChannelQualityVariants{};
    // A row outside the given sources keeps its raw name but gets no category names.
    if (sourceIds.contains(row->sourceId))
        result.ownCategoryNames = withoutHiddenNames(names.value(row->id), hiddenCategoryNames);
    result.ownRawName = row->rawName;
    co_return result;
}

QCoro::Task<QList<QualityVariant>> playerQualityVariants(const LocalChannelRepository& channels,
                                                         QString channelId,
                                                         QHash<QString, QString> sourceNames) {
    auto finding = channels.findById(channelId);
    const std::optional<LocalChannel> row = co_await finding;
    const QStringList sourceIds = sourceNames.keys();
    if (!row || sourceIds.isEmpty())
        co_return QList<QualityVariant>();
    std::vector<LocalChannel> copies;
    if (row->type == QLatin1String("live")) {
        // A live row without a group key, or with an empty one, is searched by its own id.
        const QString key = row->liveGroupKey && !row->liveGroupKey->isEmpty() ? *row->liveGroupKey : row->id;
        if (key.isEmpty())
            co_return QList<QualityVariant>();
        auto searching = channels.liveQualityVariantsAcrossSources(key, sourceIds);
        copies = co_await searching;
    } else {
        auto searching = channels.findVariantsForContent(*row, sourceIds);
        copies = co_await searching;
    }
    QList<QualityVariant> result;
    for (const LocalChannel& copy : copies)
        result.append(playerQualityVariant(copy, sourceNames.value(copy.sourceId)));
    co_return result;
}

}  // namespace tavix
