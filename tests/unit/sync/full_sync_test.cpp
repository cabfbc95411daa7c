/*
 * Drives whole syncs of a generated Xtream panel through the harness and compares the local tables
 * with what the panel served. h.sync runs a sync and returns its counts, while h.syncError runs
 * one that has to fail and returns the exception. Tests about a second sync take idsByRef before
 * it, script one panel reply with injectAction, and compare the ids afterwards, so they show that
 * rows keep their ids and that a failed or cancelled sync leaves the catalogue untouched. Progress
 * events and the recorded sync state give the other half of the outcome.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

#include "core/sync/category_identity.h"
#include "core/sync/sync_cancelled_error.h"
#include "core/sync/sync_error_format.h"
#include "message_capture.h"
#include "models/sync_failure.h"
#include "sync_harness.h"

namespace tavix {
namespace {

using fakes::FakeResponse;
using test::SyncHarness;

// Films, series and live channels of the generated panel that have a usable id.
qint64 panelRows(const fakes::FakeXtreamPanel& panel) {
    return panel.vodStreams().size() + panel.seriesList().size() + panel.liveStreams().size();
}

// The whole Xtream API sits behind this one path, so the requests differ in their action
// parameter.
QList<fakes::RecordedRequest> panelActions(fakes::FakeXtreamPanel& panel) {
    return panel.server().requests(QStringLiteral("/player_api.php"));
}

TEST(FullSync, FirstXtreamSyncFillsTheCatalogueAndReportsEveryStep) {
    SyncHarness h({.seed = 3, .films = 40, .liveChannels = 30, .series = 12, .categoriesPerKind = 3});
    const QString source = h.addXtreamSource();

    const SyncResult result = h.sync(source);

    const qint64 rows = h.count("SELECT COUNT(*) FROM local_channels WHERE source_id = ?1", {source});
    EXPECT_EQ(rows, panelRows(*h.panel));
    EXPECT_EQ(result.items, rows);
    EXPECT_EQ(result.inserted, rows);
    EXPECT_EQ(result.updated, 0);
    EXPECT_EQ(result.deleted, 0);
    // Three kinds with three categories each, as the harness was told: 3 * 3 = 9.
    EXPECT_EQ(h.count("SELECT COUNT(*) FROM local_categories WHERE source_id = ?1", {source}), 9);
    EXPECT_EQ(h.count("SELECT COUNT(*) FROM local_channel_categories"), rows);
    EXPECT_EQ(h.count("SELECT COUNT(*) FROM local_channels_fts"), rows);
    // The sync is recorded as a success with its item count.
    EXPECT_EQ(
        h.count("SELECT last_sync_items_count FROM local_source_sync_states WHERE source_id = ?1", {source}),
        rows);
    EXPECT_TRUE(
        h.scalar("SELECT last_sync_error_msg FROM local_source_sync_states WHERE source_id = ?1", {source})
            .isNull());

    // Six actions, each once, with the credentials encoded.
    QStringList actions;
    for (const auto& request : panelActions(*h.panel)) {
        actions << request.queryValue(QStringLiteral("action"));
        EXPECT_EQ(request.queryValue(QStringLiteral("password")), test::kPanelPass);
    }
    // Sorted because this check is about which actions were asked, not about their order.
    actions.sort();
    EXPECT_EQ(actions, (QStringList{"get_live_categories", "get_live_streams", "get_series",
                                    "get_series_categories", "get_vod_categories", "get_vod_streams"}));

    // The phases in order; download counts finished actions up to 6/6.
    QList<SyncPhase> phases;
    QList<qint64> finished;
    for (const auto& event : h.eventsOf(source)) {
        // A phase may report several times; runs of the same phase are folded into one entry so
        // the list shows the transitions.
        if (phases.isEmpty() || phases.last() != event.phase)
            phases << event.phase;
        // Leaves out download events whose count is 0 or absent, so the list holds finished
        // actions alone.
        if (event.phase == SyncPhase::Download && event.processed.value_or(0) > 0)
            finished << *event.processed;
    }
    EXPECT_EQ(phases, (QList<SyncPhase>{SyncPhase::Credentials, SyncPhase::Download, SyncPhase::Parse,
                                        SyncPhase::Upsert, SyncPhase::Push, SyncPhase::Analyze,
                                        SyncPhase::Complete}));
    EXPECT_EQ(finished, (QList<qint64>{1, 2, 3, 4, 5, 6}));
    const auto events = h.eventsOf(source);
    EXPECT_EQ(events.last().message, result.toString());
    const auto upserts = [&] {
        QList<std::pair<qint64, qint64>> out;
        for (const auto& e : events) {
            if (e.phase == SyncPhase::Upsert && e.processed)
                out << std::pair{*e.processed, *e.total};
        }
        return out;
    }();
    // The rows are reported before and after the write, as 0 of all and all of all, with no steps
    // between for this catalogue.
    EXPECT_EQ(upserts, (QList<std::pair<qint64, qint64>>{{0, rows}, {rows, rows}}));

    // The push names the films and series that carry a TMDB id, and nothing else.
    ASSERT_TRUE(SyncHarness::waitUntil([&] {
        return h.backend->requestCount(
                   "POST", "/profiles/" + h.profileId + "/sources/" + source + "/user_catalog/sync_v3") == 1;
    }));
    const QJsonObject push =
        h.backend->requests("/profiles/" + h.profileId + "/sources/" + source + "/user_catalog/sync_v3")
            .first()
            .json()
            .object();
    const qint64 withTmdb = h.count(
        "SELECT COUNT(*) FROM local_channels WHERE source_id = ?1 AND tmdb_id IS NOT NULL AND type IN "
        "('movie','series')",
        {source});
    EXPECT_GT(withTmdb, 0);
    EXPECT_EQ(push.value("items_matched").toArray().size(), withTmdb);
    EXPECT_EQ(push.value("items_unmatched").toArray(), QJsonArray());
    for (const auto& item : push.value("items_matched").toArray()) {
        EXPECT_TRUE(item.toObject().value("type") == "movie" || item.toObject().value("type") == "series");
        // toInteger gives 0 for a missing id, so an item without one fails here as well.
        EXPECT_GE(item.toObject().value("tmdb_id").toInteger(), 1);
    }
    // The backend notes the arrival on the source: a new catalogue version, synced now.
    const QJsonObject record = h.backend->source(source).value_or(QJsonObject());
    EXPECT_EQ(record.value("catalog_version").toInteger(), 1);
    // A missing last_synced_at becomes an empty string, which does not parse, so this also checks
    // that the field is there.
    EXPECT_TRUE(
        QDateTime::fromString(record.value("last_synced_at").toString(), Qt::ISODateWithMs).isValid());
}

TEST(FullSync, ResyncKeepsIdsAndAppliesAdditionsRemovalsAndRenames) {
    SyncHarness h({.seed = 5, .films = 20, .liveChannels = 10, .series = 6, .categoriesPerKind = 2});
    const QString source = h.addXtreamSource();
    h.sync(source);
    const auto before = h.idsByRef(source);

    // The panel drops its first film, renames the second and adds a new one.
    QJsonArray films = h.panel->vodStreams();
    const QJsonObject dropped = films.takeAt(0).toObject();
    // takeAt has shifted the list, so index 0 is now the panel's second film.
    QJsonObject renamed = films.at(0).toObject();
    renamed["name"] = QStringLiteral("Completely New Title 2001");
    films[0] = renamed;
    // A copy of the renamed film, so the new one lands in a category the panel knows; the new
    // stream_id is what makes it a different film.
    QJsonObject added = renamed;
    added["stream_id"] = 987654;
    added["name"] = QStringLiteral("Brand New Film");
    films.append(added);
    h.panel->injectAction(QStringLiteral("get_vod_streams"), {FakeResponse::json(films)});

    // A link lists its channel where the channel stands in its listing.
    const auto misplacedLinks = [&h, &source] {
        // IS NOT also counts a link whose position is null, where <> would yield null and let it
        // slip by.
        return h.count(
            "SELECT COUNT(*) FROM local_channel_categories l JOIN local_channels c ON c.id = l.channel_id "
            "WHERE c.source_id = ?1 AND l.source_order IS NOT c.source_order",
            {source});
    };
    EXPECT_EQ(misplacedLinks(), 0);

    const SyncResult again = h.sync(source);
    // Dropping the first film moves those behind it up one place, so this holds only if the second
    // sync rewrote the links' positions too.
    EXPECT_EQ(misplacedLinks(), 0);
    EXPECT_EQ(again.inserted, 1);
    EXPECT_EQ(again.deleted, 1);
    // Rows found again count as updated even when nothing in them changed. One film left and one
    // came, so with 40 rows before there are 40 items, 1 inserted and 39 updated.
    EXPECT_EQ(again.updated, again.items - 1);
    EXPECT_EQ(again.items, qint64(before.size()));

    const auto after = h.idsByRef(source);
    // Builds the key idsByRef uses, type and provider id. A stream_id can be a number or a string
    // in the listing, and both must lead to the same key.
    auto refOf = [](const QJsonObject& row) {
        const QJsonValue id = row.value("stream_id");
        return "movie:" + (id.isString() ? id.toString() : QString::number(id.toInteger()));
    };
    EXPECT_FALSE(after.contains(refOf(dropped)));
    EXPECT_TRUE(after.contains("movie:987654"));
    // Every row that survived keeps its id, the renamed one included.
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (it.key() != "movie:987654") {
            EXPECT_EQ(before.value(it.key()), it.value()) << it.key().toStdString();
        }
    }
    EXPECT_EQ(h.scalar("SELECT raw_name FROM local_channels WHERE id = ?1", {after.value(refOf(renamed))})
                  .toString(),
              QStringLiteral("Completely New Title 2001"));
    // Links follow the kept ids: each row of the source has exactly one category.
    EXPECT_EQ(
        h.count(
            "SELECT COUNT(*) FROM local_channel_categories l JOIN local_channels c ON c.id = l.channel_id "
            "WHERE c.source_id = ?1",
            {source}),
        again.items);
    // The total alone could hide a gap: links of 2, 1 and 0 for three channels add up to 3, but
    // name just 2 different channels.
    EXPECT_EQ(
        h.count(
            "SELECT COUNT(DISTINCT l.channel_id) FROM local_channel_categories l JOIN local_channels c ON "
            "c.id = l.channel_id WHERE c.source_id = ?1",
            {source}),
        again.items);
}

TEST(FullSync, ABadListingFailsBeforeAnythingIsWritten) {
    struct Case {
        const char* name;
        FakeResponse reply;
        const char* expected;  // part of the failure's message, or empty for a request error
        // A list is only read once all six are in.
        SyncPhase failedIn = SyncPhase::Download;
    };
    // The wording names the kind of value found. The broken-off list starts like a list and so
    // passes during the download; that it is incomplete shows when it is parsed, hence the later
    // phase.
    const Case cases[] = {
        {"object", FakeResponse::json(QJsonObject{{"user_info", QJsonObject{{"auth", 0}}}}),
         "Xtream endpoint \"get_series\" returned a map instead of a list"},
        {"null", FakeResponse::bytes("null", "application/json"),
         "Xtream endpoint \"get_series\" returned a null instead of a list"},
        {"html", FakeResponse::text("<html>rate limited</html>"),
         "Xtream endpoint \"get_series\" returned a text instead of a list"},
        // Invalid UTF-8 is repaired, so what decides is the shape of the reply.
        {"map with invalid UTF-8", FakeResponse::bytes("{\"error\":\"\xff\"}", "application/json"),
         "Xtream endpoint \"get_series\" returned a map instead of a list"},
        {"list broken off after invalid UTF-8",
         FakeResponse::bytes("[{\"series_id\":1,\"name\":\"Caf\xe9\"}", "application/json"),
         "Xtream endpoint \"get_series\" returned a non-JSON body instead of a list", SyncPhase::Parse},
        {"http 503", FakeResponse::empty(503), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SyncHarness h({.seed = 7, .films = 15, .liveChannels = 8, .series = 5, .categoriesPerKind = 2});
        const QString source = h.addXtreamSource();
        // A good sync first, so there is a catalogue the bad reply could damage.
        h.sync(source);
        const auto before = h.idsByRef(source);
        const qint64 categoriesBefore = h.count("SELECT COUNT(*) FROM local_categories");

        h.panel->injectAction(QStringLiteral("get_series"), {c.reply});
        const std::exception_ptr error = h.syncError(source);
        ASSERT_TRUE(error);
        // The stored message must be this English text, which is built from the exception the
        // caller received.
        const QString text = formatSyncErrorMessage(error, QStringLiteral("en"));
        // The HTTP 503 case has no expected text, because its failure is a request error and not a
        // SyncFailure; the checks after this block still apply to it.
        if (*c.expected) {
            try {
                std::rethrow_exception(error);
            } catch (const SyncFailure& failure) {
                EXPECT_EQ(failure.kind(), QStringLiteral("provider"));
                EXPECT_TRUE(failure.message().startsWith(QLatin1String(c.expected)))
                    << failure.message().toStdString();
            } catch (...) {
                ADD_FAILURE() << "not a SyncFailure";
            }
        }
        // The catalogue is exactly as it was; the failure is recorded in words.
        EXPECT_EQ(h.idsByRef(source), before);
        EXPECT_EQ(h.count("SELECT COUNT(*) FROM local_categories"), categoriesBefore);
        EXPECT_EQ(h.scalar("SELECT last_sync_error_msg FROM local_source_sync_states WHERE source_id = ?1",
                           {source})
                      .toString(),
                  text);
        EXPECT_FALSE(text.isEmpty());
        EXPECT_FALSE(text.contains(test::kPanelPass));
        // The failed run stops in that phase without a Complete event of its own; the one in the
        // list comes from the first sync.
        EXPECT_EQ(h.eventsOf(source).last().phase, c.failedIn);
    }
}

TEST(FullSync, ChannelsOnlyInHiddenCategoriesAreDroppedButTheCategoryStays) {
    SyncHarness h({.seed = 9, .films = 30, .liveChannels = 12, .series = 6, .categoriesPerKind = 3});
    const QString source = h.addXtreamSource();
    const QJsonObject hiddenCategory = h.panel->vodCategories().at(1).toObject();
    const QString providerId = hiddenCategory.value("category_id").toString();
    // The local id is derived from name, source and type, not from the panel's category_id, so the
    // test computes it the same way; providerId serves only to count the films.
    const QString localId =
        canonicalCategoryId(hiddenCategory.value("category_name").toString(), source, "movie");
    qint64 filmsInHidden = 0;
    for (const auto& row : h.panel->vodStreams())
        filmsInHidden += row.toObject().value("category_id").toString() == providerId ? 1 : 0;
    // With no film in the category the expectations below would hold even if hiding did nothing.
    ASSERT_GT(filmsInHidden, 0);
    h.routes->setHidden(h.profileId, QJsonArray{fakes::FakeSyncRoutes::hiddenEntry(localId, source),
                                                // Entries without a source are not taken.
                                                QJsonObject{{"local_category_id", "whatever"}}});

    const SyncResult result = h.sync(source);

    EXPECT_EQ(result.items, panelRows(*h.panel) - filmsInHidden);
    EXPECT_EQ(h.count("SELECT COUNT(*) FROM local_channels WHERE source_id = ?1", {source}), result.items);
    EXPECT_EQ(h.count("SELECT COUNT(*) FROM local_categories WHERE id = ?1", {localId}), 1);
    EXPECT_EQ(h.count("SELECT COUNT(*) FROM local_channel_categories WHERE category_id = ?1", {localId}), 0);
}

TEST(FullSync, AFailingHiddenCategoryRequestKeepsEveryChannel) {
    SyncHarness h({.seed = 9, .films = 10, .liveChannels = 5, .series = 3, .categoriesPerKind = 2});
    const QString source = h.addXtreamSource();
    h.backend->injectFailure("GET", "/profiles/{p}/hidden-categories", fakes::InjectedFailure::status(500));
    // Without the list nothing is taken as hidden, and the sync goes on to a full catalogue
    // instead of failing.
    EXPECT_EQ(h.sync(source).items, panelRows(*h.panel));
}

TEST(FullSync, CancellingMidDownloadWritesNothing) {
    SyncHarness h({.seed = 11, .films = 10, .liveChannels = 5, .series = 3, .categoriesPerKind = 2});
    const QString source = h.addXtreamSource();
    // Keeps the download open, so the cancel is sure to arrive while a request is still in flight.
    h.panel->injectAction(QStringLiteral("get_series"), {FakeResponse::hanging()});
    CancelToken cancel;
    // The token is taken by copy: the harness's server outlives it and may
    // still see a request while it shuts down.
    QObject::connect(&h.panel->server(), &fakes::FakeHttpServer::requestReceived,
                     [cancel](const fakes::RecordedRequest& request) {
                         if (request.queryValue("action") == QLatin1String("get_series"))
                             cancel.cancel();
                     });

    const std::exception_ptr error = h.syncError(source, cancel);

    ASSERT_TRUE(error);
    try {
        std::rethrow_exception(error);
    } catch (const RequestError& failure) {
        // The cancel interrupts a running request, so the HTTP client reports it; a cancel after
        // the last request ends in SyncCancelledError instead, as the next test shows.
        EXPECT_EQ(failure.kind(), RequestError::Kind::Cancelled);
    } catch (...) {
        ADD_FAILURE() << "not the HTTP client's cancel error";
    }
    EXPECT_EQ(h.count("SELECT COUNT(*) FROM local_channels"), 0);
    EXPECT_EQ(h.count("SELECT COUNT(*) FROM local_categories"), 0);
    // A cancel is no failure of the source.
    EXPECT_EQ(h.count("SELECT COUNT(*) FROM local_source_sync_states"), 0);
    // The live pair was never asked for.
    for (const auto& request : panelActions(*h.panel))
        EXPECT_FALSE(request.queryValue("action").startsWith("get_live"));
}

TEST(FullSync, ACancelAfterTheDownloadStopsAtTheCheckpoint) {
    SyncHarness h({.seed = 11, .films = 10, .liveChannels = 5, .series = 3, .categoriesPerKind = 2});
    const QString source = h.addXtreamSource();
    h.sync(source);
    const auto before = h.idsByRef(source);
    // Had the sync gone on, the first film would have been deleted.
    QJsonArray films = h.panel->vodStreams();
    films.removeFirst();
    h.panel->injectAction(QStringLiteral("get_vod_streams"), {FakeResponse::json(films)});
    // Drops the events of the first sync, so that phasesOf describes the cancelled run.
    h.events.clear();
    CancelToken cancel;
    // The slot runs inside the emit, so the token is cancelled at 6 of 6, when no request is left
    // for the HTTP client to abort and the sync has not yet reached its checkpoint. An event
    // without a count compares unequal to 6.
    QObject::connect(h.engine.get(), &SyncOrchestratorV3::progress, [cancel](const SyncProgressEvent& event) {
        if (event.phase == SyncPhase::Download && event.processed == 6)
            cancel.cancel();
    });

    const std::exception_ptr error = h.syncError(source, cancel);

    ASSERT_TRUE(error);
    try {
        std::rethrow_exception(error);
    } catch (const SyncCancelledError& stop) {
        EXPECT_STREQ(stop.what(), "sync cancelled");
    } catch (...) {
        ADD_FAILURE() << "not the checkpoint's cancel";
    }
    EXPECT_FALSE(h.phasesOf(source).contains(SyncPhase::Upsert) &&
                 h.phasesOf(source).count(SyncPhase::Complete) > 1);
    EXPECT_EQ(h.idsByRef(source), before);
    // The earlier success is still what the state records: a cancel is not written as an error.
    EXPECT_TRUE(
        h.scalar("SELECT last_sync_error_msg FROM local_source_sync_states WHERE source_id = ?1", {source})
            .isNull());
}

TEST(FullSync, AnEmptyTypeIsGuardedAndOtherSourceTypesSyncAsXtream) {
    SyncHarness h({.seed = 13, .films = 12, .liveChannels = 6, .series = 4, .categoriesPerKind = 2});
    // No "source_type" at all: an Xtream source.
    const QString source = h.addSource(QJsonObject{{"xtream_host", h.panel->host() + "/"},
                                                   {"xtream_username", test::kPanelUser},
                                                   {"xtream_password", test::kPanelPass}});
    h.sync(source);
    const qint64 films = h.count("SELECT COUNT(*) FROM local_channels WHERE type = 'movie'");
    ASSERT_GT(films, 0);

    // A type that came back empty while the source holds it fails the sync
    // rather than taking its categories and links with it.
    const qint64 filmLinks = h.count(
        "SELECT COUNT(*) FROM local_channel_categories l JOIN local_channels c ON c.id = l.channel_id "
        "WHERE c.type = 'movie'");
    // A valid but empty list: nothing is wrong with the reply itself, so the guard must come from
    // comparing it with the films already stored.
    h.panel->injectAction(QStringLiteral("get_vod_streams"), {FakeResponse::json(QJsonArray())});
    EXPECT_TRUE(h.syncError(source));
    EXPECT_EQ(h.count("SELECT COUNT(*) FROM local_channels WHERE type = 'movie'"), films);
    EXPECT_EQ(h.count("SELECT COUNT(*) FROM local_channel_categories l JOIN local_channels c ON "
                      "c.id = l.channel_id WHERE c.type = 'movie'"),
              filmLinks);
}

TEST(FullSync, OneInvalidByteInANameIsRepairedAndCounted) {
    SyncHarness h({.seed = 7, .films = 6, .liveChannels = 4, .series = 3, .categoriesPerKind = 1});
    const QString source = h.addXtreamSource();
    h.sync(source);
    // Worked on as bytes, since a QString or a JSON value cannot hold the lone byte 0xE9 that the
    // reply needs.
    QByteArray series = QJsonDocument(h.panel->seriesList()).toJson(QJsonDocument::Compact);
    const QString firstName = h.panel->seriesList().at(0).toObject().value("name").toString();
    // The quotes make the match cover a whole JSON string, so a longer name containing this one
    // stays as it is.
    const QByteArray needle = "\"" + firstName.toUtf8() + "\"";
    ASSERT_TRUE(series.contains(needle));
    // The space after the escape also ends it; a hex digit there would be read as part of the
    // number.
    series.replace(needle, "\"Caf\xe9 " + firstName.toUtf8() + "\"");
    h.panel->injectAction(QStringLiteral("get_series"), {FakeResponse::bytes(series, "application/json")});

    test::MessageCapture console;
    const SyncResult result = h.sync(source);
    EXPECT_EQ(result.items, h.count("SELECT COUNT(*) FROM local_channels WHERE source_id = ?1", {source}));
    // The bad byte becomes one replacement character and the rest of the name survives, so one
    // byte is also counted as one sequence.
    EXPECT_EQ(h.count("SELECT COUNT(*) FROM local_channels WHERE raw_name = ?1",
                      {QStringLiteral("Caf\uFFFD ") + firstName}),
              1);
    EXPECT_EQ(console.linesWith(QStringLiteral("repaired 1 invalid UTF-8 sequences")).size(), 1)
        << console.joined().toStdString();
}

TEST(FullSync, MalformedCredentialsFailTheSync) {
    SyncHarness h;
    // The host is a number where a string is required, so reading the credentials fails and no
    // request goes out to the panel. The failure is still recorded for the source.
    const QString source = h.addSource(QJsonObject{{"xtream_host", 42}});
    EXPECT_TRUE(h.syncError(source));
    EXPECT_TRUE(panelActions(*h.panel).isEmpty());
    EXPECT_FALSE(
        h.scalar("SELECT last_sync_error_msg FROM local_source_sync_states WHERE source_id = ?1", {source})
            .isNull());
}

}  // namespace
}  // namespace tavix
