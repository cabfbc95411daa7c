#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>
#include <QtEndian>
#include <chrono>

#include "core/sync/category_identity.h"
#include "core/sync/listing_digest_cache.h"
#include "sync_harness.h"

namespace tavix {
namespace {

using test::SyncHarness;

const fakes::XtreamCatalogueSpec kPanel{
    .seed = 21, .films = 24, .liveChannels = 12, .series = 6, .categoriesPerKind = 3};

QString digestFile(SyncHarness& h, const QString& source) {
    return ListingDigestCache(QDir(h.folder.path()).filePath(QStringLiteral("sync_digests"))).pathOf(source);
}

// The catalogue with every id of the harness's own making (the source's, its
// channels' and its categories') replaced by names two harnesses share.
QStringList portableDump(SyncHarness& h, const QString& source) {
    QHash<QString, QString> names{{source, QStringLiteral("SOURCE")}};
    for (const auto& row : test::waitFor(
             h.database->select(QStringLiteral("SELECT id, type, source_local_ref FROM local_channels")))) {
        names.insert(row.at(0).toString(),
                     QStringLiteral("channel/%1/%2").arg(row.at(1).toString(), row.at(2).toString()));
    }
    for (const auto& row :
         test::waitFor(h.database->select(QStringLiteral("SELECT id, type, name FROM local_categories")))) {
        names.insert(row.at(0).toString(),
                     QStringLiteral("category/%1/%2").arg(row.at(1).toString(), row.at(2).toString()));
    }
    QStringList lines;
    for (const QString& line : h.catalogueDump()) {
        QStringList fields = line.split(QLatin1Char('|'));
        for (QString& field : fields)
            field = names.value(field, field);
        lines << fields.join(QLatin1Char('|'));
    }
    lines.sort();
    return lines;
}

// Rewrites bytes of a digest file's header (after its 8-byte mark: format,
// schema, then the writing build's tag as a QDataStream string) and seals
// it again, as a program that wrote other values there would have.
void rewriteHeader(const QString& path, qsizetype offset, const QByteArray& value) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    const qsizetype check = QCryptographicHash::hashLength(QCryptographicHash::Blake2b_256);
    QByteArray content = bytes.left(bytes.size() - check);
    ASSERT_LE(offset + value.size(), content.size());
    content.replace(offset, value.size(), value);
    content += QCryptographicHash::hash(content, QCryptographicHash::Blake2b_256);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

QByteArray bigEndian(quint32 value) {
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString filmCategoryLocalId(SyncHarness& h, const QString& source, int index) {
    const QJsonObject category = h.panel->vodCategories().at(index).toObject();
    return canonicalCategoryId(category.value("category_name").toString(), source, "movie");
}

void execute(SyncHarness& h, const QString& sql, const SqlArgs& args) {
    test::waitFor(h.database->execute(sql, args));
}

struct Case {
    const char* name;
    // Before the first sync.
    std::function<void(SyncHarness&, const QString& source)> setUp;
    // Between the first sync and the second.
    std::function<void(SyncHarness&, const QString& source)> between;
    // Whether the second sync must parse and apply the listings.
    bool applies;
    // The channel rows the second sync must write; none: not counted.
    std::optional<qsizetype> writtenChannels;
};

// Runs a case twice, with listing digests and without, and expects the same
// catalogue and report from both.
void runCase(const Case& c) {
    SCOPED_TRACE(c.name);
    struct Run {
        QStringList afterFirst;
        QStringList afterSecond;
        QStringList rawFirst;
        QStringList rawSecond;
        SyncResult second;
        QStringList steps;
    };
    const auto run = [&c](bool digests) {
        Run out;
        SyncHarness h(kPanel);
        h.rebuildEngine([&](SyncOrchestratorV3::Dependencies& deps) { deps.listingDigests = digests; });
        const QString source = h.addXtreamSource();
        if (c.setUp)
            c.setUp(h, source);
        h.sync(source);
        if (digests) {
            // The first reading of these listings keeps no digest of the rows.
            const auto first =
                ListingDigestCache(QDir(h.folder.path()).filePath(QStringLiteral("sync_digests")))
                    .load(source);
            EXPECT_TRUE(first.has_value() && first->catalogue.isEmpty());
        }
        // The same listings again: this sync digests the rows it leaves.
        h.clock->advance(std::chrono::minutes(1));
        h.sync(source);
        out.afterFirst = portableDump(h, source);
        out.rawFirst = h.catalogueDump();
        if (digests) {
            EXPECT_TRUE(QFile::exists(digestFile(h, source)));
        }
        // A row written by the second sync carries its later stamp.
        h.clock->advance(std::chrono::hours(1));
        if (c.between)
            c.between(h, source);
        h.rebuildEngine([&](SyncOrchestratorV3::Dependencies& deps) {
            deps.listingDigests = digests;
            deps.applyStepHook = [&out](const QString& step) { out.steps << step; };
        });
        out.second = h.sync(source);
        out.afterSecond = portableDump(h, source);
        out.rawSecond = h.catalogueDump();
        // Synced now, whichever way.
        EXPECT_EQ(h.count("SELECT last_sync_at FROM local_source_sync_states WHERE source_id = ?1", {source}),
                  h.clock->nowSeconds());
        return out;
    };
    const Run with = run(true);
    const Run without = run(false);

    // Joined, so a difference prints as lines.
    EXPECT_EQ(with.afterSecond.join(QLatin1Char('\n')).toStdString(),
              without.afterSecond.join(QLatin1Char('\n')).toStdString());
    EXPECT_EQ(with.second.items, without.second.items);
    EXPECT_EQ(with.second.inserted, without.second.inserted);
    EXPECT_EQ(with.second.updated, without.second.updated);
    EXPECT_EQ(with.second.deleted, without.second.deleted);
    EXPECT_EQ(!with.steps.isEmpty(), c.applies) << with.steps.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(without.steps.isEmpty());
    if (c.writtenChannels) {
        qsizetype changed = 0;
        for (const QString& line : with.rawSecond) {
            if (line.startsWith(QLatin1String("local_channels|")) && !with.rawFirst.contains(line))
                ++changed;
        }
        EXPECT_EQ(changed, *c.writtenChannels);
    }
}

TEST(ListingDigest, ASecondSyncMatchesASyncWithoutDigestsWhateverHappenedBetween) {
    const auto hideFilmCategory = [](SyncHarness& h, const QString& source) {
        h.routes->setHidden(h.profileId, QJsonArray{fakes::FakeSyncRoutes::hiddenEntry(
                                             filmCategoryLocalId(h, source, 1), source)});
    };
    const Case cases[] = {
        {"an identical listing", {}, {}, false, 0},
        {"the digest file deleted",
         {},
         [](SyncHarness& h, const QString& s) { QFile::remove(digestFile(h, s)); },
         true,
         0},
        {"the digest file cut short",
         {},
         [](SyncHarness& h, const QString& s) {
             const QByteArray bytes = readFile(digestFile(h, s));
             if (!bytes.isEmpty())
                 writeFile(digestFile(h, s), bytes.left(bytes.size() / 2));
         },
         true,
         0},
        {"the digest file emptied",
         {},
         [](SyncHarness& h, const QString& s) {
             if (QFile::exists(digestFile(h, s)))
                 writeFile(digestFile(h, s), QByteArray());
         },
         true,
         0},
        {"one byte of the digest file changed",
         {},
         [](SyncHarness& h, const QString& s) {
             QByteArray bytes = readFile(digestFile(h, s));
             if (!bytes.isEmpty()) {
                 bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x01);
                 writeFile(digestFile(h, s), bytes);
             }
         },
         true,
         0},
        {"a digest file of another format",
         {},
         [](SyncHarness& h, const QString& s) {
             if (QFile::exists(digestFile(h, s)))
                 rewriteHeader(digestFile(h, s), 8, bigEndian(ListingDigestCache::kFormat + 1));
         },
         true,
         0},
        {"a digest file of another schema",
         {},
         [](SyncHarness& h, const QString& s) {
             if (QFile::exists(digestFile(h, s)))
                 rewriteHeader(digestFile(h, s), 12, bigEndian(21));
         },
         true,
         0},
        {"a digest file of another build of the program",
         {},
         [](SyncHarness& h, const QString& s) {
             // The first character of the build's tag (UTF-16, after its length).
             if (QFile::exists(digestFile(h, s)))
                 rewriteHeader(digestFile(h, s), 20, QByteArray("\0~", 2));
         },
         true,
         0},
        {"one film renamed on the panel",
         {},
         [](SyncHarness& h, const QString&) {
             h.panel->editCatalogue([](QJsonArray& films, QJsonArray&) {
                 QJsonObject film = films.at(3).toObject();
                 film.insert("name", film.value("name").toString() + " Redux");
                 films.replace(3, film);
             });
         },
         true,
         1},
        {"a category hidden", {}, hideFilmCategory, true, std::nullopt},
        {"a partial sync of a hidden category", hideFilmCategory,
         [](SyncHarness& h, const QString& s) {
             const QString hidden = filmCategoryLocalId(h, s, 1);
             h.routes->setHidden(h.profileId, QJsonArray());
             test::waitFor(h.engine->syncCategories({hidden}, h.profileId, s));
             // Hidden again: the listings and hidden categories are those
             // of the first sync, the catalogue is not.
             h.routes->setHidden(h.profileId, QJsonArray{fakes::FakeSyncRoutes::hiddenEntry(hidden, s)});
         },
         true, std::nullopt},
        {"the source's rows deleted",
         {},
         [](SyncHarness& h, const QString& s) {
             execute(
                 h,
                 "DELETE FROM local_channel_categories WHERE channel_id IN (SELECT id FROM local_channels "
                 "WHERE source_id = ?1)",
                 {s});
             execute(h, "DELETE FROM local_channels WHERE source_id = ?1", {s});
         },
         true,
         std::nullopt},
        {"one stored value changed",
         {},
         [](SyncHarness& h, const QString& s) {
             execute(
                 h,
                 "UPDATE local_channels SET tmdb_validated_at = 12345 WHERE rowid = (SELECT max(rowid) FROM "
                 "local_channels WHERE source_id = ?1)",
                 {s});
         },
         true,
         1},
        {"one category link removed",
         {},
         [](SyncHarness& h, const QString&) {
             execute(h,
                     "DELETE FROM local_channel_categories WHERE rowid = (SELECT min(rowid) FROM "
                     "local_channel_categories)",
                     {});
         },
         true,
         0},
        {"one category renamed in the catalogue",
         {},
         [](SyncHarness& h, const QString& s) {
             execute(h,
                     "UPDATE local_categories SET name = 'Renamed' WHERE rowid = (SELECT min(rowid) FROM "
                     "local_categories WHERE source_id = ?1)",
                     {s});
         },
         true,
         0},
    };
    for (const Case& c : cases)
        runCase(c);
}

TEST(ListingDigest, AnUnchangedResyncStillRecordsTheSyncAndTellsTheBackend) {
    SyncHarness h(kPanel);
    const QString source = h.addXtreamSource();
    h.sync(source);
    const SyncResult first = h.sync(source);
    const QString pushPath = "/profiles/" + h.profileId + "/sources/" + source + "/user_catalog/sync_v3";
    ASSERT_TRUE(SyncHarness::waitUntil([&] { return h.backend->requestCount("POST", pushPath) == 2; }));
    h.events.clear();

    const SyncResult second = h.sync(source);

    EXPECT_EQ(second.items, first.items);
    EXPECT_EQ(
        h.count("SELECT last_sync_items_count FROM local_source_sync_states WHERE source_id = ?1", {source}),
        first.items);
    ASSERT_TRUE(SyncHarness::waitUntil([&] { return h.backend->requestCount("POST", pushPath) == 3; }));
    const auto pushes = h.backend->requests(pushPath);
    EXPECT_EQ(pushes.at(2).json(), pushes.at(1).json());
    EXPECT_EQ(h.eventsOf(source).last().phase, SyncPhase::Complete);
    EXPECT_EQ(h.eventsOf(source).last().message, second.toString());
}

// Reading the rows back costs about a second at 200 000 titles: it is done
// only by a sync whose listings repeat the last ones, never by one that
// follows a change.
TEST(ListingDigest, RowsAreDigestedOnlyWhenTheListingsRepeat) {
    SyncHarness h(kPanel);
    const QString source = h.addXtreamSource();
    const ListingDigestCache cache(QDir(h.folder.path()).filePath(QStringLiteral("sync_digests")));
    const auto rowsDigested = [&] {
        const auto record = cache.load(source);
        return record.has_value() && !record->catalogue.isEmpty();
    };
    h.sync(source);
    EXPECT_FALSE(rowsDigested());
    h.sync(source);
    EXPECT_TRUE(rowsDigested());
    h.panel->editCatalogue([](QJsonArray& films, QJsonArray&) {
        QJsonObject film = films.at(0).toObject();
        film.insert(QStringLiteral("name"), QStringLiteral("Renamed Film"));
        films.replace(0, film);
    });
    h.sync(source);
    EXPECT_FALSE(rowsDigested()) << "listings changed: the rows were read back";
    const auto renamed = h.count("SELECT COUNT(*) FROM local_channels WHERE raw_name = 'Renamed Film'");
    EXPECT_EQ(renamed, 1);
}

TEST(ListingDigest, TheFileHoldsNoCredentialAndItsNameStaysInItsFolder) {
    SyncHarness h(kPanel);
    const QString source = h.addXtreamSource();
    h.sync(source);
    const QByteArray bytes = readFile(digestFile(h, source));
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_FALSE(bytes.contains(test::kPanelPass.toUtf8()));
    EXPECT_FALSE(bytes.contains(QUrl(h.panel->host()).authority().toUtf8()));
    EXPECT_FALSE(bytes.contains("password"));

    QTemporaryDir folder;
    const ListingDigestCache cache(folder.path());
    const QRegularExpression name(QStringLiteral("^[0-9a-f]{40}\\.digest$"));
    for (const QString& id : {QStringLiteral("../../etc/passwd"), QStringLiteral("/tmp/x"),
                              QStringLiteral("a/b"), QStringLiteral(""), QStringLiteral("..")}) {
        const QFileInfo path(cache.pathOf(id));
        EXPECT_EQ(path.absolutePath(), QDir(folder.path()).absolutePath()) << id.toStdString();
        EXPECT_TRUE(name.match(path.fileName()).hasMatch()) << path.fileName().toStdString();
    }
}

TEST(ListingDigest, ARecordReadsBackOnlyForItsOwnSource) {
    QTemporaryDir folder;
    const ListingDigestCache cache(folder.path());
    ListingDigestRecord record;
    record.sourceId = QStringLiteral("source-a");
    record.listings =
        ListingDigestCache::listingDigest({"[]", "[1]", "[]", "[]", "[]", "[]"}, {}, "source-a", 2026);
    record.catalogue = QByteArray(32, 'c');
    record.items = 7;
    record.catchupProbeStreamId = QStringLiteral("41");
    record.pushItems = QJsonArray{QJsonObject{{"tmdb_id", 5}, {"type", "movie"}}};
    ASSERT_TRUE(cache.store(record));

    const auto loaded = cache.load(QStringLiteral("source-a"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->listings, record.listings);
    EXPECT_EQ(loaded->catalogue, record.catalogue);
    EXPECT_EQ(loaded->items, 7);
    EXPECT_EQ(loaded->catchupProbeStreamId, record.catchupProbeStreamId);
    EXPECT_EQ(loaded->pushItems, record.pushItems);

    // Another source's file under this source's name is not this source's record.
    ASSERT_TRUE(QFile::copy(cache.pathOf("source-a"), cache.pathOf("source-b")));
    EXPECT_FALSE(cache.load(QStringLiteral("source-b")));

    // What the parse reads, and only that, tells two downloads apart.
    const XtreamPayload payload{"[]", "[1]", "[]", "[]", "[]", "[]"};
    const QByteArray digest = ListingDigestCache::listingDigest(payload, {"h1", "h2"}, "source-a", 2026);
    EXPECT_EQ(ListingDigestCache::listingDigest(payload, {"h2", "h1"}, "source-a", 2026), digest);
    EXPECT_NE(ListingDigestCache::listingDigest(payload, {"h1"}, "source-a", 2026), digest);
    EXPECT_NE(ListingDigestCache::listingDigest(payload, {"h1", "h2"}, "source-b", 2026), digest);
    EXPECT_NE(ListingDigestCache::listingDigest(payload, {"h1", "h2"}, "source-a", 2027), digest);
    // The same bytes split differently between two listings.
    EXPECT_NE(ListingDigestCache::listingDigest({"[]", "[1]", "[]", "[]", "[]", "[]"}, {}, "s", 1),
              ListingDigestCache::listingDigest({"[][1]", "", "[]", "[]", "[]", "[]"}, {}, "s", 1));
}

// Syncs take their digests on the global pool, several at once; with every
// thread of that pool taking one, the hashing must still get done.
TEST(ListingDigest, TakenWhileEveryThreadOfTheGlobalPoolWaits) {
    XtreamPayload payload;
    payload.vodStreams = QByteArray(1 << 20, 'v');
    payload.liveStreams = QByteArray(1 << 18, 'l');
    payload.seriesList = QByteArray("[]");
    const QByteArray expected = ListingDigestCache::listingDigest(payload, {}, QStringLiteral("s"), 2026);

    QThreadPool* global = QThreadPool::globalInstance();
    const int threads = global->maxThreadCount();
    global->setMaxThreadCount(1);
    QFuture<QByteArray> taken = QtConcurrent::run(
        [payload] { return ListingDigestCache::listingDigest(payload, {}, QStringLiteral("s"), 2026); });
    // Polled, not waited for: a wait may run the work on this thread instead.
    const QDeadlineTimer deadline(std::chrono::seconds(20));
    while (!taken.isFinished() && !deadline.hasExpired())
        QThread::msleep(5);
    const bool finishedAlone = taken.isFinished();
    // More threads free a stuck hashing, so that the program can end.
    global->setMaxThreadCount(threads);
    EXPECT_TRUE(finishedAlone);
    EXPECT_EQ(taken.result(), expected);
}

}  // namespace
}  // namespace tavix
