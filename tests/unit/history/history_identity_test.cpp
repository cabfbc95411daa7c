/*
 * Checks how a watched item is described to the backend when its local id means nothing there. An
 * item is named by TMDB id and content type where possible, otherwise by channel name, with source
 * and reference added when the catalogue row has them. The tests go from parsing synthetic ids,
 * through items without and with a catalogue row, to failing lookups and the query form of the
 * body. An empty object is the answer whenever no identity can be given.
 */
#include <gtest/gtest.h>
#include <QJsonObject>

#include "core/history/history_identity.h"
#include "history_harness.h"
#include "providers/database_providers.h"
#include "wait_for.h"

namespace tavix {
namespace {

class HistoryIdentityTest : public ::testing::Test {
protected:
    // The container has to exist before the repository can be read from it.
    HistoryIdentityTest() {
        h.makeContainer();
        channels = h.container->read(localChannelRepositoryProvider);
    }
    QJsonObject identity(const QString& id, std::optional<QString> hint = std::nullopt) {
        return test::waitFor(v2IdentityFor(channels, id, hint));
    }

    test::HistoryHarness h;
    std::shared_ptr<const LocalChannelRepository> channels;
};

// The prefix must match exactly, capitals included, and everything after it must be digits: "6x"
// is refused as a whole and not read as 6. Prefixes do not stack, and a bare number is no
// synthetic id.
TEST_F(HistoryIdentityTest, SyntheticIdsCarryATmdbIdOnlyAsDecimals) {
    struct Case {
        const char* id;
        std::optional<qint64> tmdbId;
    };
    for (const Case& c : {Case{"tmdb:603", 603}, Case{"coming_soon_42", 42}, Case{"tmdb:abc", std::nullopt},
                          Case{"tmdb:", std::nullopt}, Case{"tmdb:6x", std::nullopt},
                          Case{"tmdb:coming_soon_5", std::nullopt}, Case{"603", std::nullopt},
                          Case{"TMDB:603", std::nullopt}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(tmdbIdFromSyntheticId(QString::fromLatin1(c.id)), c.tmdbId);
    }
}

// No rows are added, so the id and the hint are all there is to go by. A body needs a TMDB id
// above zero together with a hint of movie or series; if either is missing, or the hint is live,
// the body stays empty.
TEST_F(HistoryIdentityTest, ItemsWithoutALocalRow) {
    struct Case {
        const char* id;
        std::optional<QString> hint;
        QJsonObject body;
    };
    const std::vector<Case> cases = {
        {"tmdb:603", QStringLiteral("series"), {{"tmdb_id", 603}, {"content_type", "series"}}},
        {"coming_soon_42", QStringLiteral("movie"), {{"tmdb_id", 42}, {"content_type", "movie"}}},
        {"tmdb:603", std::nullopt, {}},
        {"tmdb:abc", QStringLiteral("series"), {}},
        {"tmdb:603", QStringLiteral("live"), {}},
        {"tmdb:0", QStringLiteral("movie"), {}},
        {"plain-id", QStringLiteral("movie"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.hint.value_or("none").toStdString());
        EXPECT_EQ(identity(QString::fromLatin1(c.id), c.hint), c.body);
    }
}

TEST_F(HistoryIdentityTest, ItemsWithALocalRow) {
    h.addRow("film", "A", "ref-1", "movie", "Matrix", 603);
    // This row has no TMDB id, while the next one, in another source, has the same name and year
    // and the id 949.
    h.addRow("film-untagged", "A", "ref-2", "movie", "Heat", std::nullopt, 1995);
    h.addRow("film-twin", "B", "ref-9", "movie", "Heat", 949, 1995);
    h.addRow("film-alone", "A", "ref-3", "movie", "Nobody", std::nullopt);
    h.addRow("news", "A", "ref-4", "live", "News 24", 77);
    h.addRow("no-ref", "A", "", "movie", "Loose", 11);

    EXPECT_EQ(
        identity("film"),
        (QJsonObject{
            {"tmdb_id", 603}, {"content_type", "movie"}, {"source_id", "A"}, {"source_local_ref", "ref-1"}}));
    // The row's id wins over a hint.
    EXPECT_EQ(identity("film", QStringLiteral("series")).value("content_type"), "movie");
    // Only the TMDB id is borrowed. Source and reference remain the row's own, A and ref-2, and
    // not the twin's B and ref-9.
    EXPECT_EQ(
        identity("film-untagged"),
        (QJsonObject{
            {"tmdb_id", 949}, {"content_type", "movie"}, {"source_id", "A"}, {"source_local_ref", "ref-2"}}))
        << "borrowed from the twin of the same name and year";
    // With no TMDB id and no twin to borrow from, the name takes its place and no content type is
    // sent.
    EXPECT_EQ(identity("film-alone"),
              (QJsonObject{{"channel_name", "Nobody"}, {"source_id", "A"}, {"source_local_ref", "ref-3"}}));
    // The row does have the TMDB id 77, but its type is live, so the id is passed over in favour
    // of the name.
    EXPECT_EQ(identity("news"),
              (QJsonObject{{"channel_name", "News 24"}, {"source_id", "A"}, {"source_local_ref", "ref-4"}}))
        << "a live row never names a TMDB id";
    // An empty reference drops the source as well, because the two are only sent as a pair.
    EXPECT_EQ(identity("no-ref"), (QJsonObject{{"tmdb_id", 11}, {"content_type", "movie"}}));
}

TEST_F(HistoryIdentityTest, AFailingLookupGivesTheEmptyBody) {
    h.addRow("film", "A", "ref-1", "movie", "Matrix", 603);
    // Closing the database makes the lookup itself fail. The row was added first, so the empty
    // body comes from the failure and not from a missing row.
    test::waitFor(h.container->read(appDatabaseProvider)->close());
    EXPECT_EQ(identity("film", QStringLiteral("movie")), QJsonObject());
    // With a repository this id and hint would give a body, as tmdb:603 does above; a null
    // repository gives the empty one without throwing.
    EXPECT_EQ(test::waitFor(v2IdentityFor(nullptr, "tmdb:1", QStringLiteral("movie"))), QJsonObject());
}

TEST_F(HistoryIdentityTest, TheBodyAsQueryParameters) {
    // The name contains "&" and "=", which would split the query if they were not encoded. Exactly
    // three items show that it stayed whole.
    const QUrlQuery query =
        identityQuery(QJsonObject{{"tmdb_id", 603}, {"channel_name", "Tom & Jerry = 1"}, {"source_id", "A"}});
    EXPECT_EQ(query.queryItemValue("tmdb_id"), "603");
    EXPECT_EQ(query.queryItemValue("channel_name", QUrl::FullyDecoded), "Tom & Jerry = 1");
    EXPECT_EQ(query.queryItems().size(), 3);
}

}  // namespace
}  // namespace tavix
