// The player page's choices against the stand-in backend, a fake engine and
// virtual time: speed, audio and subtitle tracks with their stored
// preferences, and the statistics panel.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QSysInfo>

#include "core/auth/token_storage.h"
#include "core/player/player_session.h"
#include "fakes/player/fake_player_engine.h"
#include "l10n/translations.h"
#include "playback_harness.h"
#include "providers/api_providers.h"
#include "providers/player_session_providers.h"
#include "wait_for.h"

namespace tavix::test::player_choices {
namespace {

using fakes::FakePlayerEngine;
using std::chrono::milliseconds;

// Each test gets its own harness with one film in the catalogue. The tests open a session on it,
// feed the fake engine events as a real engine would send them, and read back what the session
// asked of that engine.
class ChoicesTest : public ::testing::Test {
protected:
    // The order matters: the source must be listed before makeContainer passes the list on, and
    // the row needs the container's database.
    void SetUp() override {
        installTranslations(QStringLiteral("en"));
        source = h.addSource(QStringLiteral("Panel A"));
        h.makeContainer();
        LocalChannel film = PlaybackHarness::row(QStringLiteral("film"), source, "movie", "Film");
        film.streamUrl = QStringLiteral("http://cdn.example/film.mp4");
        h.addRow(film);
    }
    // The session goes first, and its closing work gets event turns while the harness and its
    // container are still alive.
    void TearDown() override {
        session.reset();
        PlaybackHarness::settle();
    }

    // Returns once the engine has been asked to open something, so tests can use the engine
    // pointer at once.
    PlayerSession& open(const QVariantMap& map) {
        auto launch = PlayerLaunch::fromExtra(map);
        EXPECT_TRUE(launch.has_value());
        auto deps = playerSessionDependencies(*h.container);
        deps.createPlayer = [this] {
            // Ownership moves to the session; the bench keeps a guarded pointer, which turns null
            // when the engine is destroyed.
            auto made = std::make_unique<FakePlayerEngine>();
            engine = made.get();
            return made;
        };
        // These two hooks do nothing, so leaving the page and checking TMDB have no effect in
        // these tests.
        deps.popRoute = [] {};
        deps.ensureTmdbValidated = [](QString) {};
        session = std::make_unique<PlayerSession>(*launch, std::move(deps));
        session->start();
        EXPECT_TRUE(eventually([&] { return engine && !engine->opens().isEmpty(); }));
        return *session;
    }
    static QVariantMap filmMap() {
        return {{"streamUrl", "http://cdn.example/film.mp4"}, {"title", "Film"}, {"channelId", "film"}};
    }
    // Returns a list and not one id, so a comparison with a single-entry list also fails when two
    // rows are marked.
    static QStringList markedIds(const QVariantList& rows) {
        QStringList ids;
        for (const QVariant& row : rows) {
            if (row.toMap().value("selected").toBool())
                ids << row.toMap().value("id").toString();
        }
        return ids;
    }

    PlaybackHarness h;
    QString source;
    std::unique_ptr<PlayerSession> session;
    QPointer<FakePlayerEngine> engine;
};

TEST_F(ChoicesTest, SpeedPickerSetsTheRateAndThePillLabel) {
    PlayerSession& s = open(filmMap());
    s.showControlsAndResetTimer();
    QVariantList rows = s.openSpeedPicker();
    ASSERT_EQ(rows.size(), 6);
    // Nothing has been chosen yet, so normal speed is marked and the pill shows its generic text
    // in place of a rate.
    EXPECT_EQ(markedIds(rows), QStringList{"1.0"});
    EXPECT_EQ(rows.at(2).toMap().value("label"), QStringLiteral("Normal"));
    EXPECT_EQ(s.speedLabel(), QStringLiteral("Playback speed"));
    s.chooseSpeed(2.0);
    PlaybackHarness::settle();
    EXPECT_EQ(engine->rates(), QList<double>{2.0});
    EXPECT_EQ(s.speedLabel(), QStringLiteral("2.0x"));
    EXPECT_EQ(markedIds(s.openSpeedPicker()), QStringList{"2.0"});
    // A rate that is not offered must be dropped: the engine's list still holds the single 2.0 and
    // no second entry.
    s.chooseSpeed(3.0);
    EXPECT_EQ(engine->rates(), QList<double>{2.0}) << "only the six speeds";
}

TEST_F(ChoicesTest, OpeningAPickerKeepsTheControlsUpUntilAChoice) {
    PlayerSession& s = open(filmMap());
    engine->emitPlaying(true);
    s.showControlsAndResetTimer();
    s.openAudioSubtitlePicker();
    // Five virtual seconds in small steps would reach the hide timer if opening the picker had not
    // held it back.
    h.advanceSettled(milliseconds(5000));
    EXPECT_TRUE(s.controlsVisible()) << "dismissing leaves the controls up";
    s.openSpeedPicker();
    s.chooseSpeed(1.5);
    h.advanceSettled(milliseconds(4500));
    EXPECT_FALSE(s.controlsVisible()) << "a choice starts the hide timer again";
}

TEST_F(ChoicesTest, TrackChoicesSwitchTheEngineAndAreRememberedForTheTitle) {
    PlayerSession& s = open(filmMap());
    // The first audio and subtitle entries are the engine's own "auto" and "no" choices. French
    // carries the default flag, so it is what gets marked before any active track is reported.
    engine->emitTracks(
        UnifiedTracks{.audio = {{.id = "auto"},
                                {.id = "1", .language = "en"},
                                {.id = "2", .language = "fr", .isDefault = true}},
                      .subtitle = {{.id = "no"}, {.id = "3", .title = "English", .language = "en"}}});
    PlaybackHarness::settle();
    QVariantMap picker = s.openAudioSubtitlePicker();
    EXPECT_EQ(markedIds(picker.value("audio").toList()), QStringList{"2"})
        << "nothing active yet: the default";
    EXPECT_EQ(markedIds(picker.value("subtitles").toList()), QStringList{"no"});
    EXPECT_EQ(picker.value("subtitles").toList().first().toMap().value("label"), QStringLiteral("Off"));

    s.chooseAudioTrack("1");
    // Choosing track 3 and then "no" makes two subtitle selections, and the later one must decide
    // what is stored.
    s.chooseSubtitleTrack("3");
    s.chooseSubtitleTrack("no");
    PlaybackHarness::settle();
    ASSERT_EQ(engine->audioSelections().size(), 1);
    EXPECT_EQ(engine->audioSelections().first().language, QStringLiteral("en"));
    ASSERT_EQ(engine->subtitleSelections().size(), 2);
    EXPECT_EQ(engine->subtitleSelections().last().id, QStringLiteral("no"));

    const auto tokens = h.container->read(tokenStorageProvider);
    // Read back through the token storage under the film's id, which shows that the choices were
    // saved and not just passed to the engine.
    const auto audio = test::waitFor(tokens->getAudioPreference(QStringLiteral("film")));
    ASSERT_TRUE(audio.has_value());
    EXPECT_EQ(audio->language, QStringLiteral("en"));
    const auto subtitles = test::waitFor(tokens->getSubtitlePreference(QStringLiteral("film")));
    ASSERT_TRUE(subtitles.has_value());
    EXPECT_TRUE(subtitles->disabled) << "subtitle then off in one visit leaves them off";

    // Once the engine reports active tracks, those are marked. Subtitle 3 is marked here although
    // "no" was the last choice, so the marks follow the engine's report.
    engine->emitActiveTrack(UnifiedActiveTrack{.video = {}, .audio = {.id = "1"}, .subtitle = {.id = "3"}});
    PlaybackHarness::settle();
    picker = s.openAudioSubtitlePicker();
    EXPECT_EQ(markedIds(picker.value("audio").toList()), QStringList{"1"});
    EXPECT_EQ(markedIds(picker.value("subtitles").toList()), QStringList{"3"});
}

TEST_F(ChoicesTest, StatisticsRefreshWhileOpenAndStopWhenClosed) {
    PlayerSession& s = open(filmMap());
    engine->setPropertyValue("file-format", QStringLiteral("mp4"));
    engine->setPropertyValue("video-bitrate", QStringLiteral("5000000"));
    engine->setPropertyValue("audio-bitrate", QStringLiteral("200000"));
    engine->setPropertyValue("video-params/w", QStringLiteral("1920"));
    engine->setPropertyValue("video-params/h", QStringLiteral("1080"));
    engine->setPropertyValue("video-params/primaries", QStringLiteral("bt.2020"));
    engine->emitAudioParams(
        UnifiedAudioParams{.channelLayout = std::nullopt, .channelCount = 2, .sampleRate = 48000});
    PlaybackHarness::settle();
    EXPECT_TRUE(s.statsRows().isEmpty());
    // The baseline is taken before the panel opens; two virtual seconds later the count must be
    // unchanged.
    const qsizetype readsClosed = engine->propertyReads().size();
    h.advanceSettled(milliseconds(2000));
    EXPECT_EQ(engine->propertyReads().size(), readsClosed) << "nothing is read while closed";

    s.toggleStats();
    ASSERT_TRUE(eventually([&] { return !s.statsRows().isEmpty(); }));
    QHash<QString, QString> values;
    for (const auto& [key, value] : s.statsRows())
        values.insert(key, value);
    EXPECT_EQ(values.value("Container"), QStringLiteral("mp4"));
    EXPECT_EQ(values.value("Resolution"), QStringLiteral("1920x1080"));
    // The colour primaries are the one colour property given a value here, and the answer keeps a
    // question mark.
    EXPECT_EQ(values.value("HDR"), QStringLiteral("Yes (?)"));
    EXPECT_EQ(values.value("Sample rate"), QStringLiteral("48.0 kHz"));
    // Video and audio rates are added: 5,000,000 + 200,000 = 5,200,000 bits per second, shown as
    // 5.2 Mb/s.
    EXPECT_EQ(values.value("Bitrate"), QStringLiteral("5.2 Mb/s"));
    EXPECT_EQ(values.value("Channels"), QStringLiteral("2"));
    EXPECT_EQ(values.value("Device"), QSysInfo::prettyProductName());
    // The source name comes separately from the rows, so it gets a wait of its own.
    ASSERT_TRUE(eventually([&] { return s.statsSourceName().has_value(); }));
    EXPECT_EQ(*s.statsSourceName(), QStringLiteral("Panel A"));

    const qsizetype readsOpen = engine->propertyReads().size();
    // The step equals the refresh period, so each of the two steps reaches one refresh: 2 times 16
    // gives 32 more reads.
    h.advanceSettled(milliseconds(1400), milliseconds(700));
    EXPECT_EQ(engine->propertyReads().size(), readsOpen + 2 * 16) << "16 properties every 700 ms";

    // The value changes just before closing, and the three refresh periods that follow must not
    // read it.
    engine->setPropertyValue("file-format", QStringLiteral("mkv"));
    s.toggleStats();
    const qsizetype readsAfterClose = engine->propertyReads().size();
    h.advanceSettled(milliseconds(2100), milliseconds(700));
    EXPECT_EQ(engine->propertyReads().size(), readsAfterClose);
    EXPECT_FALSE(s.statsRows().isEmpty()) << "the rows stay for the next opening";
}

// The engine may report the sound's parameters only after the picture's
// size, when the badges have frozen: the panel still shows them.
TEST_F(ChoicesTest, StatisticsShowSoundParametersThatCameAfterThePictureSize) {
    PlayerSession& s = open(filmMap());
    engine->emitWidth(640);
    engine->emitHeight(360);
    h.advanceSettled(milliseconds(400));
    // The width, the height and 400 ms of virtual time have settled the badges; this copy is what
    // the later sound report must not change.
    const QStringList frozenBadges = s.badges();
    engine->emitAudioParams(
        UnifiedAudioParams{.channelLayout = QStringLiteral("1"), .channelCount = 1, .sampleRate = 44100});
    h.advanceSettled(milliseconds(400));
    EXPECT_EQ(s.badges(), frozenBadges) << "the badges stay frozen";

    s.toggleStats();
    // The panel is opened after the sound report, so its rows must show the late values: 44100 Hz
    // as 44.1 kHz, and one channel.
    ASSERT_TRUE(eventually([&] { return !s.statsRows().isEmpty(); }));
    QHash<QString, QString> values;
    for (const auto& [key, value] : s.statsRows())
        values.insert(key, value);
    EXPECT_EQ(values.value("Resolution"), QStringLiteral("640x360"));
    EXPECT_EQ(values.value("Sample rate"), QStringLiteral("44.1 kHz"));
    EXPECT_EQ(values.value("Channels"), QStringLiteral("1"));
    s.toggleStats();
}

}  // namespace
}  // namespace tavix::test::player_choices
