// The player's "Subtitle packs" entry: when it opens the subtitle search,
// with what, and the downloaded file loaded as the external track.

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QPointer>

#include "core/opensubtitles/subtitle_search_sheet_model.h"
#include "core/player/player_session.h"
#include "fakes/player/fake_player_engine.h"
#include "fakes/subtitles/fake_subtitle_service.h"
#include "l10n/translations.h"
#include "playback_harness.h"
#include "providers/core_providers.h"
#include "providers/player_session_providers.h"
#include "wait_for.h"

namespace tavix::test::subtitle_packs {
namespace {

using fakes::FakePlayerEngine;
using fakes::FakeSubtitleService;

// Opens a player session on a fake engine and follows the subtitle entry from the request to the
// search, the download and the track handed to the engine. SetUp points the app configuration at a
// local subtitle service and stores two films, one with a TMDB id and one without. open() then
// builds the session around replaced dependencies, catches the sheet it offers and waits until the
// engine has opened the stream. Tests call showSubtitlePacks() after that and wait for the sheet,
// because it arrives through a signal.
class SubtitlePacksEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        installTranslations(QStringLiteral("en"));
        // Started before the configuration is filled, which takes its address from the running
        // service.
        ASSERT_TRUE(service.start());
        // The offered file name climbs out of its directory, so the film test can tell whether it
        // has any influence on where the download is saved.
        service.pages = {QJsonArray{FakeSubtitleService::item(
            "en", 10, QJsonArray{FakeSubtitleService::file(77, QStringLiteral("../../escape.srt"))})}};
        service.fileBytes.insert(77, "1\n00:00:01,000 --> 00:00:02,000\nHi\n");
        source = h.addSource(QStringLiteral("Panel A"));
        AppConfig config;
        config.backendUrl = h.backend.apiBaseUrl();
        config.dataDir = h.dir.filePath(QStringLiteral("data"));
        config.configDir = h.dir.filePath(QStringLiteral("config"));
        config.subtitlesUrl = service.apiUrl();
        config.subtitlesApiKey = QString::fromLatin1(FakeSubtitleService::kApiKey);
        h.makeContainer({appConfigProvider.overrideWithValue(config)});
        for (const auto& [id, tmdb] : {std::pair<const char*, qint64>{"film", 603}, {"plain", 0}}) {
            LocalChannel film = PlaybackHarness::row(QString::fromLatin1(id), source, "movie", "Film");
            film.streamUrl = QStringLiteral("http://cdn.example/%1.mp4").arg(QString::fromLatin1(id));
            // 0 only marks "plain" as having no id: its field stays unset instead of holding 0.
            if (tmdb > 0)
                film.tmdbId = tmdb;
            h.addRow(film);
        }
    }
    void TearDown() override {
        // The sheet belongs to the test once it was taken from the session. Deleting is harmless
        // when none was opened, and the session goes after it, while the harness it uses still
        // exists.
        delete sheet.data();
        session.reset();
        PlaybackHarness::settle();
    }

    PlayerSession& open(const QVariantMap& map) {
        auto launch = PlayerLaunch::fromExtra(map);
        // EXPECT is used in here because ASSERT returns without a value, which a function
        // returning a reference cannot do.
        EXPECT_TRUE(launch.has_value());
        auto deps = playerSessionDependencies(*h.container);
        // Starts from the container's real dependencies, so only the engine, the navigation and
        // the TMDB lookups differ from the app.
        deps.createPlayer = [this] {
            auto made = std::make_unique<FakePlayerEngine>();
            // The session owns the engine; the test keeps a QPointer, which turns null when the
            // engine is destroyed.
            engine = made.get();
            return made;
        };
        deps.popRoute = [] {};
        deps.ensureTmdbValidated = [](QString) {};
        // A title the content identity knows no TMDB id of.
        auto identity = deps.identity;
        // Wraps the original lookup, copied beforehand because deps is moved into the session.
        // "plain" answers with id 0, and other channels go through to the original.
        deps.identity = [identity](QString channelId) -> QCoro::Task<QJsonObject> {
            if (channelId == QLatin1String("plain"))
                co_return QJsonObject{{"tmdb_id", 0}};
            co_return co_await identity(channelId);
        };
        session = std::make_unique<PlayerSession>(*launch, std::move(deps));
        // Connected before start() so that no signal is missed, and bound to the session so that
        // the connection ends with it.
        QObject::connect(session.get(), &PlayerSession::subtitlePacksOpened, session.get(), [this] {
            sheet = qobject_cast<SubtitleSearchSheetModel*>(session->takeSubtitlePacks());
        });
        session->start();
        // Waits for the stream to open, so callers get a session that is already playing
        // something.
        EXPECT_TRUE(eventually([&] { return engine && !engine->opens().isEmpty(); }));
        return *session;
    }
    static QVariantMap filmMap(const QString& id = QStringLiteral("film")) {
        return {{"streamUrl", "http://cdn.example/" + id + ".mp4"}, {"title", "Film"}, {"channelId", id}};
    }

    // Declared first and so destroyed last, after the session and service that come below it.
    PlaybackHarness h;
    FakeSubtitleService service;
    QString source;
    std::unique_ptr<PlayerSession> session;
    QPointer<FakePlayerEngine> engine;
    QPointer<SubtitleSearchSheetModel> sheet;
};

TEST_F(SubtitlePacksEntryTest, AFilmFileIsDownloadedAndLoadedAsTheExternalTrack) {
    // Decides the language selected in the sheet, and with it the "en" in the saved file's name.
    h.setPreference(QStringLiteral("preferred_subtitle_lang"), QStringLiteral("en"));
    PlayerSession& s = open(filmMap());
    s.showSubtitlePacks();
    ASSERT_TRUE(eventually([&] { return !sheet.isNull(); }));
    sheet->open();
    ASSERT_TRUE(eventually([&] { return !sheet->loading() && !sheet->rows().isEmpty(); }));
    const auto search = service.server().requests(QStringLiteral("/api/v1/subtitles")).first();
    EXPECT_EQ(search.queryValue("tmdb_id"), "603");
    // A film must be searched by its id alone, without the episode keys.
    EXPECT_FALSE(search.query.hasQueryItem("season_number"));
    EXPECT_EQ(sheet->selectedLanguage(), "en");

    // 77 is the id of the file inside the search result, the key under which SetUp stored its
    // bytes.
    sheet->download(QStringLiteral("77"));
    ASSERT_TRUE(eventually([&] { return !engine->externalSubtitles().isEmpty(); }));
    const FakePlayerEngine::ExternalSubtitle loaded = engine->externalSubtitles().first();
    EXPECT_EQ(loaded.language, QString("en"));
    EXPECT_EQ(loaded.title, QString("OpenSubtitles"));
    // The service's file name never picks the path.
    EXPECT_EQ(loaded.path, h.dir.filePath(QStringLiteral("data/subtitles/film_en.srt")));
    QFile file(loaded.path);
    // Reading the file back shows that the download was completely written before the engine was
    // told to load it.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), service.fileBytes.value(77));
}

TEST_F(SubtitlePacksEntryTest, EpisodesSearchWithTheirSeasonAndNumber) {
    LocalChannel episode = PlaybackHarness::row(QStringLiteral("ep"), source, "series", "Show");
    episode.tmdbId = 1399;
    // The row supplies the TMDB id 1399, while season and episode come only from the launch map.
    h.addRow(episode);
    QVariantMap map = filmMap(QStringLiteral("ep"));
    map.insert("episodeSeason", 2);
    map.insert("episodeNumber", 5);
    PlayerSession& s = open(map);
    s.showSubtitlePacks();
    ASSERT_TRUE(eventually([&] { return !sheet.isNull(); }));
    sheet->open();
    ASSERT_TRUE(eventually([&] { return !sheet->loading(); }));
    const auto search = service.server().lastRequest();
    EXPECT_EQ(search.queryValue("tmdb_id"), "1399");
    EXPECT_EQ(search.queryValue("season_number"), "2");
    EXPECT_EQ(search.queryValue("episode_number"), "5");
}

TEST_F(SubtitlePacksEntryTest, NothingOpensWithoutATmdbIdOrChannelIdOrWhenLive) {
    // Each map fails for one reason: "plain" has no usable TMDB id, the second names no channel,
    // and the third names the film that does have an id but is live.
    const QList<QVariantMap> maps{
        filmMap(QStringLiteral("plain")),
        {{"streamUrl", "http://cdn.example/film.mp4"}, {"title", "Film"}},
        {{"streamUrl", "http://cdn.example/live.ts"},
         {"title", "Live"},
         {"channelId", "film"},
         {"isLive", true}},
    };
    for (const QVariantMap& map : maps) {
        PlayerSession& s = open(map);
        s.showSubtitlePacks();
        // The result is dropped on purpose. This only gives a sheet time to appear before its
        // absence is checked.
        PlaybackHarness::settleUntil([&] { return !sheet.isNull(); });
        EXPECT_TRUE(sheet.isNull()) << map.value("channelId").toString().toStdString();
        // Each case starts empty: open() waits on engine, and one left from the previous case
        // could end that wait too early.
        delete sheet.data();
        session.reset();
        engine = nullptr;
    }
    // Not even a search may go out when the entry stays shut.
    EXPECT_TRUE(service.server().requests().isEmpty());
}

}  // namespace
}  // namespace tavix::test::subtitle_packs
