/*
 * Loads series episodes from a fake Xtream panel through episodesProvider and checks season order,
 * stream addresses, failure handling and the episode count pushed to the backend. The fixture
 * starts the panel, registers it as a source with credentials and makes it the profile's only
 * source. A test then adds rows, may inject a panel reply, calls makeContainer and awaits the
 * episodes. The last two tests check duration labels and rounding directly, without a panel.
 */
#include <QJsonArray>

#include "detail_test_support.h"
#include "fakes/xtream/fake_xtream_panel.h"
#include "message_capture.h"
#include "models/json_read_error.h"
#include "providers/channel_detail_providers.h"
#include "providers/player_session_providers.h"

namespace tavix::test {
namespace {

using fakes::FakeResponse;

class SeriesEpisodesTest : public DetailHoldersTest {
protected:
    // The member initialisers have already run here, so the panel exists and the defaults of
    // seriesId and sourceId cannot overwrite what this body assigns. The servers must be started
    // before the host is used for the source.
    SeriesEpisodesTest() {
        EXPECT_TRUE(panel.server().start() && panel.start());
        // Going through QVariant accepts the id both as a JSON number and as numeric text.
        seriesId = panel.seriesList().at(0).toObject().value("series_id").toVariant().toLongLong();
        // The host is stored with a trailing slash, yet the expected addresses contain a single
        // slash before "series". The space in the user name and the slash in the password are
        // there to exercise the encoding.
        sourceId = backend.addSource(profileId, QJsonObject{{"name", "Panel"}},
                                     QJsonObject{{"xtream_host", panel.host() + "/"},
                                                 {"xtream_username", "demo user"},
                                                 {"xtream_password", "p/ss"}});
        sourceIds = {sourceId};
    }

    // Rows added here all point at the same panel series and differ in their own id. The tmdbId
    // matters for the count push: a series without one pushes nothing.
    void addSeries(const QString& id, std::optional<qint64> tmdbId = std::nullopt) {
        addRow(id, sourceId, "series", "Show " + id, [&](auto& r) {
            r.xtreamId = std::optional<qint64>(seriesId);
            r.tmdbId = tmdbId;
        });
    }
    QList<EpisodeSeason> episodes(const QString& id) { return await(episodesProvider(id)); }
    void answerWith(const QJsonObject& reply) {
        panel.injectAction("get_series_info", {FakeResponse::json(reply)});
    }
    static QList<qint64> seasonNumbers(const QList<EpisodeSeason>& seasons) {
        QList<qint64> numbers;
        for (const EpisodeSeason& season : seasons)
            numbers.append(season.seasonNumber);
        return numbers;
    }
    // The id is a QJsonValue so that a test can send it as text or as a number.
    static QJsonObject episode(const QJsonValue& id, int number) {
        return QJsonObject{{"id", id}, {"episode_num", number}, {"title", QStringLiteral("E%1").arg(number)}};
    }

    // Three seasons of two episodes make six per series, which is the count expected in the push.
    fakes::FakeXtreamPanel panel{
        "demo user", "p/ss",
        fakes::XtreamCatalogueSpec{.series = 2, .seasonsPerSeries = 3, .episodesPerSeason = 2}};
    qint64 seriesId = 0;
    QString sourceId;
};

TEST_F(SeriesEpisodesTest, PanelSeasonsComeWithPlayableAddressesAndTheCountIsPushed) {
    addSeries("s1", 1399);
    makeContainer();

    const QList<EpisodeSeason> seasons = episodes("s1");

    ASSERT_EQ(seasonNumbers(seasons), (QList<qint64>{1, 2, 3}));
    const EpisodeDetail& first = seasons.at(0).episodes.at(0);
    EXPECT_EQ(first.episodeNumber, 1);
    // User and password are each encoded as one path segment: the space becomes %20 and the slash
    // %2F. An unencoded slash would split the password into two segments.
    EXPECT_EQ(first.streamUrl, panel.host() + "/series/demo%20user/p%2Fss/" + first.id + ".mp4");
    EXPECT_EQ(first.durationSeconds, 1560);
    // 1560 seconds are exactly 26 minutes, and the label still shows the zero seconds.
    EXPECT_EQ(first.durationLabel, "26min 00s");
    EXPECT_EQ(first.rating, 7.2);
    // The push is polled for because it need not have arrived when the episode list resolves.
    ASSERT_TRUE(until([&] { return backend.detail().episodeCounts().size() == 1; }));
    const QJsonObject push = backend.detail().episodeCounts().at(0).toObject();
    EXPECT_EQ(push.value("count").toInt(), 6);
    EXPECT_EQ(push.value("tmdb_id").toInt(), 1399);
    EXPECT_EQ(push.value("source_id").toString(), sourceId);
    EXPECT_EQ(push.value("content_type").toString(), "series");
    EXPECT_EQ(push.value("channel_id").toString(), "s1");
}

// The player asks for the same episode of another copy of the series when
// it switches copy: the address comes from that copy's seasons.
TEST_F(SeriesEpisodesTest, ThePlayerFindsAnEpisodeOfAnotherCopyInItsSeasons) {
    addSeries("s1");
    makeContainer();
    const QList<EpisodeSeason> seasons = episodes("s1");
    ASSERT_EQ(seasons.size(), 3);
    const auto episodeAddress = playerSessionDependencies(*container).episodeAddress;

    // The function takes season and episode numbers while the lists count from zero, so season 2,
    // episode 2 is at(1) and at(1).
    EXPECT_EQ(tavix::test::waitFor(episodeAddress("s1", 2, 2)),
              std::optional<QString>(seasons.at(1).episodes.at(1).streamUrl));
    EXPECT_EQ(tavix::test::waitFor(episodeAddress("s1", 2, 9)), std::nullopt) << "no such episode";
    EXPECT_EQ(tavix::test::waitFor(episodeAddress("s1", 7, 1)), std::nullopt) << "no such season";
    EXPECT_EQ(tavix::test::waitFor(episodeAddress("not-a-row", 1, 1)), std::nullopt);
}

TEST_F(SeriesEpisodesTest, SeasonKeysAreOrderedByNumberNotText) {
    addSeries("s1");
    // Sorted as text the keys would run 1, 10, 2. Season 2 also sends episode 2 before episode 1,
    // and the list must come back by number. The key "x" holds no list and is dropped without
    // failing the reply.
    answerWith(QJsonObject{{"episodes", QJsonObject{{"10", QJsonArray{episode("a", 1)}},
                                                    {"2", QJsonArray{episode("b", 2), episode("c", 1)}},
                                                    {"1", QJsonArray{episode("d", 1)}},
                                                    {"x", "not a list"}}}});
    makeContainer();

    const QList<EpisodeSeason> seasons = episodes("s1");

    EXPECT_EQ(seasonNumbers(seasons), (QList<qint64>{1, 2, 10}));
    EXPECT_EQ(seasons.at(1).episodes.at(0).id, "c");
    EXPECT_EQ(seasons.at(1).episodes.at(1).id, "b");
}

TEST_F(SeriesEpisodesTest, ListShapeNumbersSeasonsByPositionUnlessEpisodesSayOtherwise) {
    addSeries("s1");
    QJsonObject own = episode("e9", 1);
    own.insert("season", "7");
    // Positions count from 1, and the unusable "skip" entry still uses up position 2, so e3 lands
    // in season 3. The fourth list would be season 4, but its episode names season 7, sent as
    // text.
    answerWith(QJsonObject{{"episodes", QJsonArray{QJsonArray{episode("e1", 1)}, "skip",
                                                   QJsonArray{episode("e3", 1)}, QJsonArray{own}}}});
    makeContainer();

    EXPECT_EQ(seasonNumbers(episodes("s1")), (QList<qint64>{1, 3, 7}));
}

TEST_F(SeriesEpisodesTest, PanelListShapeAndOddEpisodes) {
    addSeries("s1");
    panel.setEpisodesAsList(true);
    panel.setOddEpisodes(true);
    makeContainer();

    const QList<EpisodeSeason> seasons = episodes("s1");

    ASSERT_EQ(seasonNumbers(seasons), (QList<qint64>{1, 2, 3}));
    const QList<EpisodeDetail>& first = seasons.at(0).episodes;
    // The first two entries are the regular ones; the odd ones follow at indexes 2 to 4.
    ASSERT_EQ(first.size(), 5);
    EXPECT_EQ(first.at(2).title, "Without id");
    // An episode without an id stays in the list but gets no address.
    EXPECT_TRUE(first.at(2).streamUrl.isEmpty());
    EXPECT_EQ(first.at(3).episodeNumber, 91);
    EXPECT_FALSE(first.at(3).durationSeconds.has_value());
    EXPECT_EQ(first.at(4).title, "92");
    // 45 minutes are 2700 seconds, and 13 more give 2713.
    EXPECT_EQ(first.at(4).durationSeconds, 2713);
    EXPECT_EQ(first.at(4).durationLabel, "45min 13s");
    EXPECT_EQ(first.at(4).rating, 8.5);
}

TEST_F(SeriesEpisodesTest, EpisodeIdsCannotReshapeTheAddress) {
    addSeries("s1");
    // This id is sent as a number and must end up as text in the address. It is also the only
    // entry with an extension; the others get neither a dot nor a suffix.
    QJsonObject withExtension = episode(9876, 3);
    withExtension.insert("container_extension", "mkv");
    answerWith(QJsonObject{{"episodes", QJsonObject{{"1", QJsonArray{episode("../x", 1), episode("1?y", 2),
                                                                     withExtension, episode("..", 4)}}}}});
    makeContainer();

    const QList<EpisodeDetail> list = episodes("s1").at(0).episodes;
    const QString base = panel.host() + "/series/demo%20user/p%2Fss/";
    // An encoded slash keeps the id inside one path segment, and an encoded question mark on the
    // next entry keeps it from starting a query.
    EXPECT_EQ(list.at(0).streamUrl, base + "..%2Fx");
    EXPECT_EQ(list.at(1).streamUrl, base + "1%3Fy");
    EXPECT_EQ(list.at(2).streamUrl, base + "9876.mkv");
    // Encoding leaves ".." unchanged, and as a whole segment it would step up one level in the
    // path, so the episode gets no address at all.
    EXPECT_TRUE(list.at(3).streamUrl.isEmpty());
}

TEST_F(SeriesEpisodesTest, ExpectedFailuresGiveNoEpisodesAndNeverShowThePassword) {
    addSeries("s1");
    addSeries("s2");
    addSeries("s3");
    addRow("film", sourceId, "movie", "Film", [&](auto& r) { r.xtreamId = std::optional<qint64>(seriesId); });
    addRow("m3u", sourceId, "series", "No panel id");
    // The replies are used in call order, so the loop below must begin with s1, s2, s3: a server
    // error, a list instead of an object, and an object whose episodes are a number. The film has
    // a panel id but the wrong type, "m3u" has no panel id, and "missing" has no row.
    panel.injectAction("get_series_info",
                       {FakeResponse::text("<html>oops</html>", 500), FakeResponse::json(QJsonArray{1, 2}),
                        FakeResponse::json(QJsonObject{{"episodes", 5}})});
    makeContainer();
    // The capture must exist before the first provider is read, or the messages of that load would
    // be missed.
    MessageCapture capture;

    for (const QString id : {"s1", "s2", "s3", "film", "m3u", "missing"})
        EXPECT_TRUE(episodes(id).isEmpty()) << id.toStdString();

    const QStringList failures = capture.linesWith("[episodes] get_series_info failed: ");
    // Six reads come back empty, but only one line carries this prefix.
    EXPECT_EQ(failures.size(), 1);
    // The password is looked for both as typed and percent-encoded, since a logged request address
    // would hold the encoded form.
    EXPECT_FALSE(capture.joined().contains("p/ss"));
    EXPECT_FALSE(capture.joined().contains("p%2Fss"));
    EXPECT_TRUE(backend.detail().episodeCounts().isEmpty());
}

TEST_F(SeriesEpisodesTest, SourceWithoutAccountGivesNoEpisodes) {
    const QString bare =
        backend.addSource(profileId, QJsonObject{{"name", "Bare"}}, QJsonObject{{"xtream_host", ""}});
    sourceIds.append(bare);
    addRow("s1", bare, "series", "Show", [&](auto& r) { r.xtreamId = std::optional<qint64>(seriesId); });
    addRow("s2", "unknown-source", "series", "Show",
           [&](auto& r) { r.xtreamId = std::optional<qint64>(seriesId); });
    makeContainer();
    MessageCapture capture;

    EXPECT_TRUE(episodes("s1").isEmpty());
    EXPECT_TRUE(episodes("s2").isEmpty());
    // An account with an empty host and a source without any account both give an empty list, but
    // each logs its own message naming the source.
    EXPECT_EQ(capture.linesWith("[episodes] empty host for source " + bare).size(), 1);
    EXPECT_EQ(capture.linesWith("[episodes] no credentials for source unknown-source").size(), 1);
}

TEST_F(SeriesEpisodesTest, WronglyTypedEpisodePictureFailsTheEntry) {
    addSeries("s1");
    QJsonObject odd = episode("e1", 1);
    odd.insert("info", QJsonObject{{"movie_image", 12}});
    answerWith(QJsonObject{{"episodes", QJsonObject{{"1", QJsonArray{odd}}}}});
    makeContainer();

    // Unlike a reply of the wrong overall shape, which gives an empty list, a wrongly typed field
    // inside an episode reaches the caller as an error. Rethrowing the stored exception lets the
    // test check its type.
    EXPECT_THROW(std::rethrow_exception(awaitError(episodesProvider("s1"))), JsonReadError);
}

TEST_F(SeriesEpisodesTest, SeriesWithoutTmdbIdPushesNothing) {
    addSeries("s1");
    makeContainer();

    EXPECT_EQ(episodes("s1").size(), 3);
    // Waiting gives a late push time to show up; without it the empty list could simply mean that
    // the check came too early.
    settle();
    EXPECT_TRUE(backend.detail().episodeCounts().isEmpty());
}

TEST(EpisodeDurationTest, LabelsByHoursMinutesAndSeconds) {
    // From one hour on the seconds are dropped: 3725 is 1 hour, 2 minutes and 5 seconds, shown as
    // "1h 02min". Units after the first are padded to two digits. Zero, negative and missing
    // durations have no label.
    const std::vector<std::pair<std::optional<qint64>, std::optional<QString>>> cases{
        {3725, "1h 02min"},           {45, "45s"},       {125, "2min 05s"},
        {2713, "45min 13s"},          {0, std::nullopt}, {-5, std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [seconds, label] : cases)
        EXPECT_EQ(formatEpisodeDuration(seconds), label) << seconds.value_or(-1);
}

TEST(EpisodeDurationTest, DurationsAsNumbersOrTextRoundHalvesAwayFromZero) {
    const XtreamPanelCredentials account{"http://h", "u", "p"};
    // 2712.5 separates the rounding rules, since rounding halves to even would give 2712. 0.4
    // rounds to 0, and zero counts as no duration, just like text that is not a number.
    const std::vector<std::pair<QJsonValue, std::optional<qint64>>> cases{
        {2712.6, 2713},    {"2712.6", 2713},       {"2712.5", 2713},    {"90", 90},
        {0, std::nullopt}, {"soon", std::nullopt}, {0.4, std::nullopt},
    };
    for (const auto& [value, seconds] : cases) {
        const QJsonObject json{{"id", "1"}, {"info", QJsonObject{{"duration_secs", value}}}};
        EXPECT_EQ(parseEpisode(json, 1, "http://h", account).durationSeconds, seconds)
            << value.toVariant().toString().toStdString();
    }
}

}  // namespace
}  // namespace tavix::test
