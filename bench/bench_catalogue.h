#pragma once

// The 300k-row catalogue the benchmarks read: three sources, films, series
// and live channels with accented names, laid out as syncs write them. Every
// title is held once by each source (the same TMDB id, one row per source),
// rows i = 3t .. 3t + 2 carry TMDB id t (mod 60000) and were added at
// 1700000000 + i. Every source also has 40 categories of each type with its
// films, series and live channels spread over them, a quarter of the films
// and series rated for adults.

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <numeric>
#include <utility>
#include <vector>

#include <qcoro/qcorotask.h>

#include "base/text/search_fold.h"
#include "base/time/clock.h"
#include "data/local/app_database.h"
#include "data/local/repositories/local_category_repository.h"
#include "data/local/repositories/local_channel_repository.h"
#include "data/local/repositories/local_epg_repository.h"

namespace tavix_bench {

inline constexpr int kRows = 300000;
inline const QStringList kSources{QStringLiteral("s1"), QStringLiteral("s2"), QStringLiteral("s3")};
inline const QStringList kWords{QStringLiteral("Amélie"), QStringLiteral("Château"), QStringLiteral("Noël"),
                                QStringLiteral("Straße"), QStringLiteral("Œuvre"),   QStringLiteral("Sport"),
                                QStringLiteral("Niño"),   QStringLiteral("Crème"),   QStringLiteral("Forêt"),
                                QStringLiteral("Matrix"), QStringLiteral("Night"),   QStringLiteral("Ocean")};
inline const QStringList kQualities{QStringLiteral("4K"), QStringLiteral("FHD"), QStringLiteral("HD"),
                                    QStringLiteral("SD"), QString()};

inline constexpr int kCategoriesPerType = 40;
inline const QStringList kTypes{QStringLiteral("movie"), QStringLiteral("series"), QStringLiteral("live")};

struct Catalogue {
    QTemporaryDir folder;
    std::shared_ptr<tavix::AppDatabase> db = std::make_shared<tavix::AppDatabase>(folder.path());
    tavix::LocalChannelRepository repo{db};
    std::shared_ptr<tavix::LocalChannelRepository> channels =
        std::make_shared<tavix::LocalChannelRepository>(db);
    std::shared_ptr<tavix::LocalCategoryRepository> categories =
        std::make_shared<tavix::LocalCategoryRepository>(db);
    std::shared_ptr<tavix::LocalEpgRepository> epg = std::make_shared<tavix::LocalEpgRepository>(db);
    std::shared_ptr<tavix::Clock> clock = tavix::systemClock();
};

// "s2-movie-7": the 8th film category of the second source.
inline QString categoryId(const QString& source, const QString& type, int index) {
    return QStringLiteral("%1-%2-%3").arg(source, type).arg(index);
}

// Built on first use, dropped at the end of the run with its folder.
inline Catalogue* builtCatalogue = nullptr;

inline Catalogue& catalogue() {
    static Catalogue* built = [] {
        auto* c = new Catalogue;
        const auto typeOf = [](int i) {
            const int kind = i % 10;
            return kind < 5 ? 0 : kind < 8 ? 1 : 2;
        };
        // Written as a sync writes them: source by source, each source's
        // films, then its series, then its live channels, so that a type's
        // rows lie together in the table and its full-text index.
        std::vector<int> order(kRows);
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&typeOf](int a, int b) {
            return std::pair(a % 3, typeOf(a)) < std::pair(b % 3, typeOf(b));
        });
        tavix::SqlBatch batch;
        for (const int i : order) {
            const QString source = kSources[i % 3];
            const QString type = kTypes[typeOf(i)];
            const QString name = QStringLiteral("%1 %2 %3")
                                     .arg(kWords[i % kWords.size()], kWords[(i / 7) % kWords.size()])
                                     .arg(i / 3 % 20000);
            const QString id = QStringLiteral("c%1").arg(i);
            auto row = tavix::LocalChannelsCompanion::insert(id, source, id, type, name, name, i);
            row.searchName = tavix::searchFold(name);
            row.quality = kQualities[i % kQualities.size()];
            row.year = 1980 + i % 45;
            if (type != QLatin1String("live")) {
                row.tmdbId = (i / 3) % 60000;  // the same title in each source
                const bool adult = (i / 10) % 4 == 0;
                row.tmdbCertificationAge = std::optional<qint64>(adult ? 16 : 6);
                row.tmdbIsKidsSafe = std::optional<bool>(!adult);
            } else {
                row.liveGroupKey = tavix::searchFold(name);
            }
            row.addedAt = QDateTime::fromSecsSinceEpoch(1700000000 + i);
            batch.insert(c->db->localChannels(), row);
            if (type == QLatin1String("live"))
                batch.insert(c->db->localChannelCategories(), tavix::LocalChannelCategoriesCompanion::insert(
                                                                  id, source + QStringLiteral("-live")));
            batch.insert(c->db->localChannelCategories(),
                         tavix::LocalChannelCategoriesCompanion::insert(
                             id, categoryId(source, type, (i / 30) % kCategoriesPerType)));
        }
        for (const QString& source : kSources) {
            for (const QString& type : kTypes) {
                for (int k = 0; k < kCategoriesPerType; ++k) {
                    auto category = tavix::LocalCategoriesCompanion::insert(
                        categoryId(source, type, k), source,
                        QStringLiteral("%1 %2").arg(kWords[k % 12]).arg(k), type);
                    category.displayOrder = k;
                    batch.insert(c->db->localCategories(), category);
                }
            }
        }
        QCoro::waitFor(c->db->batch(std::move(batch)));
        QCoro::waitFor(c->db->analyzeTables());
        builtCatalogue = c;
        return c;
    }();
    return *built;
}

// Closes and removes the catalogue when one was built (at the end of main()).
inline void dropCatalogue() {
    if (builtCatalogue) {
        QCoro::waitFor(builtCatalogue->db->close());
        delete builtCatalogue;
        builtCatalogue = nullptr;
    }
}

}  // namespace tavix_bench
