#pragma once

#include "base/async/cancel_token.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/time/clock.h"
#include "data/local/app_database.h"
#include "data/local/repositories/browse_channel_row.h"
#include "data/local/repositories/channel_list_watch.h"
#include "data/local/repositories/diff_stats.h"
#include "data/local/repositories/live_category_group.h"
#include "data/local/repositories/null_tmdb_channel_row.h"
#include "data/local/repositories/quality_variant_row.h"
#include "data/local/repositories/tmdb_resolve_hit.h"
#include "data/local/repositories/validatable_tmdb_channel_row.h"
#include "models/source_scope.h"

namespace tavix {

struct ChannelReadMemos;

// The one reader and bulk writer of `local_channels`: diff apply, TMDB matches and corrections,
// browse, search, live groups and quality variants.
// Built once per run over the one AppDatabase (see database_providers.h);
// its operations are added by the issue that builds them.
class LocalChannelRepository {
public:
    explicit LocalChannelRepository(std::shared_ptr<AppDatabase> database);

    AppDatabase& database() const { return *m_database; }

    // ---- Catalogue queries (reads only; local_channel_repository_queries.cpp,
    // local_channel_repository_search.cpp, local_channel_repository_live.cpp) ----
    //
    // `sourceIds` are the current profile's sources and `maxAge` its kids age
    // (null or not above 0: no kids filter). Lookups taking a `SourceScope`
    // return rows of those sources only; code acting for a profile passes the
    // profile's sources so no other profile's copies leak.

    static constexpr int kPageSize = 60;
    static constexpr int kDedupedLimit = 50;
    static constexpr int kTmdbIdsPerStatement = 500;
    static constexpr int kCatchupLimit = 1000;
    static constexpr int kRowsPerCategory = 15;
    static constexpr int kSearchLimit = 100;
    static constexpr std::chrono::seconds kRecentlyAddedWindow{30 * 24 * 3600};

    QCoro::Task<std::optional<LocalChannel>> findById(QString id) const;
    // An empty `type` matches every type.
    QCoro::Task<std::optional<LocalChannel>> findByLocalRef(QString sourceId, QString sourceLocalRef,
                                                            QString type) const;
    QCoro::Task<std::vector<LocalChannel>> findByTmdbId(qint64 tmdbId, QString type,
                                                        SourceScope sourceIds) const;
    // Matches `cleanedName` and, with a year, "cleanedName (year)".
    QCoro::Task<std::vector<LocalChannel>> findByCleanedName(QString cleanedName, QString type,
                                                             std::optional<qint64> year) const;

    // One entry per TMDB id in the order of `tmdbIds` (a repeated id repeats
    // its entry, an id without rows is skipped).
    QCoro::Task<std::vector<BrowseChannelRow>> browseByTmdbIds(
        QList<qint64> tmdbIds, QString type, SourceScope sourceIds,
        std::optional<qint64> maxAge = std::nullopt) const;
    QCoro::Task<std::vector<BrowseChannelRow>> browseDedupedByTmdb(std::optional<qint64> maxAge,
                                                                   QStringList sourceIds, QString type) const;
    // Films and series grouped by TMDB id, else by cleaned name and year;
    // `offset` is (page - 1) * 60.
    QCoro::Task<std::vector<BrowseChannelRow>> browseLocalCatalogue(std::optional<qint64> maxAge, int offset,
                                                                    QStringList sourceIds,
                                                                    QString type) const;
    // Rows added within `window` before now (fixed when the watch is made),
    // newest first, every type; emits again after each change of the rows.
    std::unique_ptr<ChannelListWatch> watchRecentlyAdded(std::optional<qint64> maxAge, int count,
                                                         QStringList sourceIds,
                                                         std::chrono::seconds window = kRecentlyAddedWindow,
                                                         std::shared_ptr<Clock> clock = systemClock()) const;
    // The first 15 rows (by source order) of each category of one source;
    // `categoryLimit` above 0 keeps the first categories by display order,
    // then name.
    QCoro::Task<QMap<QString, std::vector<LocalChannel>>> findGroupedByCategory(
        int categoryLimit, QStringList excludedCategoryIds, std::optional<qint64> maxAge, QString sourceId,
        QString type) const;
    // A page of 60 rows; `offset` is (page - 1) * 60 and counts shown rows, so
    // kids pages neither repeat nor skip rows.
    //
    // The category pages below take the profile's `sourceIds` too: a category
    // id comes from the caller, and with the sources given only rows of those
    // sources come back (a category of another profile's source yields
    // nothing; an empty list yields nothing without a statement).
    QCoro::Task<std::vector<LocalChannel>> findByCategory(QString categoryId, std::optional<qint64> maxAge,
                                                          int offset, std::optional<QString> type,
                                                          SourceScope sourceIds) const;
    QCoro::Task<qint64> countByCategory(QString categoryId, std::optional<qint64> maxAge,
                                        std::optional<QString> type, SourceScope sourceIds) const;
    QCoro::Task<std::vector<LocalChannel>> liveChannels(int offset, QStringList sourceIds) const;
    QCoro::Task<std::vector<LocalChannel>> catchupChannels(QStringList sourceIds) const;
    // Keys "movie", "series", "live" and their "_with_tmdb" counts first (0
    // when absent), then those of any other type, in that order.
    QCoro::Task<QList<std::pair<QString, qint64>>> typeBreakdown(QString sourceId) const;
    QCoro::Task<qint64> countBySource(QString sourceId) const;

    // Name search: full-text stage ranked by bm25, filled up to 100 by a LIKE
    // stage over the rows without a search key. `type` null: every type.
    // Both searches stop with CancelledError when `cancel` is cancelled (a
    // newer keystroke), their running statement interrupted.
    QCoro::Task<std::vector<LocalChannel>> searchByName(
        std::optional<qint64> maxAge, QString query, QStringList sourceIds, std::optional<QString> type,
        std::optional<CancelToken> cancel = std::nullopt) const;
    QCoro::Task<std::vector<LiveCategoryGroup>> searchLiveGroupedByName(
        QString query, QStringList sourceIds, std::optional<CancelToken> cancel = std::nullopt) const;
    // Every row of the given sources whose TMDB id is one of `tmdbIds`, of any
    // type, in one statement (the ids are bound as one JSON array).
    QCoro::Task<std::vector<LocalChannel>> findByTmdbIds(QList<qint64> tmdbIds, QStringList sourceIds) const;

    // Live groups (key: live_group_key, or the row's id when that is empty).
    // With `sourceIds`, only rows of those sources count (see the category
    // pages above).
    QCoro::Task<qint64> countLiveCategoryGroups(QString categoryId, SourceScope sourceIds) const;
    QCoro::Task<std::vector<LiveCategoryGroup>> findLiveCategoryGrouped(QString categoryId, int offset,
                                                                        SourceScope sourceIds) const;
    QCoro::Task<qint64> countLiveGroupsAcrossCategories(QStringList categoryIds, SourceScope sourceIds) const;
    QCoro::Task<std::vector<LiveCategoryGroup>> findLiveGroupedAcrossCategories(QStringList categoryIds,
                                                                                int limit, int offset,
                                                                                SourceScope sourceIds) const;
    // The live row whose group key, search key or lower-cased cleaned name
    // equals `key`, lowest source order first.
    QCoro::Task<std::optional<LocalChannel>> findByLiveGroupKey(QString key, SourceScope sourceIds) const;
    QCoro::Task<std::vector<LocalChannel>> liveQualityVariants(QString categoryId, QString liveGroupKey,
                                                               SourceScope sourceIds) const;
    QCoro::Task<std::vector<LocalChannel>> liveQualityVariantsByGroup(QString liveGroupKey,
                                                                      QString sourceId) const;
    QCoro::Task<std::vector<LocalChannel>> liveQualityVariantsAcrossSources(QString liveGroupKey,
                                                                            QStringList sourceIds) const;
    // The copies of a film or series in the given sources (its own row included).
    QCoro::Task<std::vector<LocalChannel>> findVariantsForContent(LocalChannel content,
                                                                  QStringList sourceIds) const;
    QCoro::Task<std::vector<QualityVariantRow>> getQualityVariants(QString channelId,
                                                                   SourceScope sourceIds) const;
    // ---- end of catalogue queries ----

    // ---- Writers: diff apply, TMDB matches and corrections ----
    // (local_channel_repository_writes.cpp)

    // The time source of the writers' stamps (the system clock unless set).
    void setClock(std::shared_ptr<Clock> clock) { m_clock = std::move(clock); }

    // Makes the stored rows of `sourceId` equal to `rows` in one transaction,
    // or inside the caller's when `executor` is one (so that a sync's rows,
    // categories and marks commit together). The caller holds writeLock.
    // Stored ids, TMDB ids and the TMDB classification of known rows are
    // kept; vanished rows are deleted unless `skipDeletes`, or unless no row
    // of their type came in.
    QCoro::Task<DiffStats> diffApply(std::vector<LocalChannelsCompanion> rows, QString sourceId,
                                     bool skipDeletes = false, const DbExecutor* executor = nullptr) const;

    QCoro::Task<std::vector<NullTmdbChannelRow>> nullTmdbChannels(QString sourceId) const;
    // Result: rows changed (only rows still without an id are written).
    QCoro::Task<int> applyTmdbMatches(QString sourceId, TmdbHits hits, QString type) const;
    // Films and series whose id was never confirmed or not in the last 7 days.
    QCoro::Task<std::vector<ValidatableTmdbChannelRow>> staleValidatedTmdbChannels(QString sourceId) const;
    // Result: corrected rows (confirmations are stamped but not counted).
    QCoro::Task<int> applyTmdbCorrections(QString sourceId, TmdbHits confirmations, TmdbHits corrections,
                                          QString type) const;
    // The row's TMDB id, or one borrowed from a twin (same type, name, year).
    QCoro::Task<std::optional<qint64>> resolveTmdbForContent(LocalChannel row) const;

    // ---- end of writers ----

private:
    std::shared_ptr<AppDatabase> m_database;
    // Shared with the reads on the reader's thread.
    std::shared_ptr<ChannelReadMemos> m_memos;
    // Writers' time source.
    std::shared_ptr<Clock> m_clock = systemClock();
};

}  // namespace tavix
