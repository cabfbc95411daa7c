/*
 * Checks the share of films and series that carry a TMDB id, as the progress provider reports it
 * for the active sources. Rows go straight into a database in a temporary folder, and a container
 * whose clock, database, channel repository and source list are overridden then evaluates the
 * provider. The rows are seeded once and stay the same, so the expected values differ only through
 * the source list given to each container.
 */
#include <gtest/gtest.h>

#include <QJsonObject>
#include <QTemporaryDir>

#include "fakes/time/manual_clock.h"
#include "models/source.h"
#include "providers/core_providers.h"
#include "providers/database_providers.h"
#include "providers/source_providers.h"
#include "providers/sync_providers.h"
#include "wait_for.h"

namespace tavix {
namespace {

Source source(const QString& id, bool active) {
    return Source::fromJson(
        QJsonObject{{QStringLiteral("id"), id},
                    {QStringLiteral("user_id"), QStringLiteral("u1")},
                    {QStringLiteral("name"), id},
                    {QStringLiteral("url"), QStringLiteral("http://p/get.php")},
                    {QStringLiteral("is_active"), active},
                    {QStringLiteral("created_at"), QStringLiteral("2024-01-15T09:30:00Z")}});
}

class EnrichmentProgress : public ::testing::Test {
protected:
    // Inserts the matched rows first, then the unmatched ones: seed("a", "movie", 3, 1) gives TMDB
    // ids 100, 101, 102 and one NULL. Ids restart at 100 on each call, so a film and a series may
    // share one.
    void seed(const QString& sourceId, const QString& type, int withTmdb, int without) {
        for (int i = 0; i < withTmdb + without; ++i) {
            // The counter runs on across calls, which keeps references and row ids distinct within
            // a test even when source and type repeat.
            const QString ref = QStringLiteral("%1-%2").arg(type).arg(m_next++);
            test::waitFor(m_database->execute(
                QStringLiteral("INSERT INTO local_channels (id, source_id, source_local_ref, type, raw_name, "
                               "cleaned_name, source_order, tmdb_id) VALUES (?, ?, ?, ?, 'n', 'n', 0, ?)"),
                {sourceId + ref, sourceId, ref, type,
                 i < withTmdb ? QVariant(qint64(100 + i)) : QVariant()}));
        }
    }
    // A new container for each call makes the provider compute afresh, so no result is carried
    // over from an earlier source list.
    double fraction(const QList<Source>& sources) {
        ProviderContainer container(m_clock, {clockProvider.overrideWithValue(m_clock),
                                              appDatabaseProvider.overrideWithValue(m_database),
                                              localChannelRepositoryProvider.overrideWithValue(m_channels),
                                              sourcesProvider.overrideWithValue(sources)});
        return test::waitFor(container.future(tmdbEnrichmentProgressProvider));
    }

    // Declared before the database so that it is destroyed after it; the folder must outlive the
    // fixture's hold on the files inside.
    QTemporaryDir m_folder;
    std::shared_ptr<ManualClock> m_clock = std::make_shared<ManualClock>();
    std::shared_ptr<AppDatabase> m_database = std::make_shared<AppDatabase>(m_folder.path());
    std::shared_ptr<LocalChannelRepository> m_channels = std::make_shared<LocalChannelRepository>(m_database);
    int m_next = 0;
};

TEST_F(EnrichmentProgress, SharesOfMatchedFilmsAndSeriesOverActiveSources) {
    seed("a", "movie", 3, 1);
    seed("a", "series", 1, 1);
    seed("a", "live", 5, 5);  // live rows never count
    seed("b", "movie", 0, 2);
    seed("off", "movie", 0, 50);  // an inactive source does not count

    struct Case {
        QList<Source> sources;
        double expected;
    };
    // Source b adds two unmatched films, which moves the share from 4/6 to 4/8. With nothing to
    // count the result is 1.0, not a division by zero.
    const Case cases[] = {
        {{}, 1.0},                         // nothing to match
        {{source("off", false)}, 1.0},     // no active source
        {{source("a", true)}, 4.0 / 6.0},  // 3 + 1 of 4 + 2
        {{source("a", true), source("b", true), source("off", false)}, 4.0 / 8.0},
        {{source("empty", true)}, 1.0},  // an active source without rows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sources.size());
        EXPECT_DOUBLE_EQ(fraction(c.sources), c.expected);
    }
}

}  // namespace
}  // namespace tavix
