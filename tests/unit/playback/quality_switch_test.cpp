// Switching a film to another of its copies inside the player page, against
// the stand-in backend (stream arbitration), a real catalogue file, the app's
// quality picker, a fake engine and virtual time.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QPointer>

#include "core/player/player_session.h"
#include "fakes/player/fake_player_engine.h"
#include "l10n/translations.h"
#include "playback_harness.h"
#include "providers/playback_providers.h"
#include "providers/player_session_providers.h"
#include "wait_for.h"

namespace tavix::test::quality_switch {
namespace {

using fakes::FakePlayerEngine;
using std::chrono::milliseconds;

// The copies of the film share this id, which is how they are found as copies of each other. It
// also ends the preference keys checked below, as in last_variant_movie_603.
constexpr qint64 kTmdbId = 603;
// Serves both as the stored address of the "own" row and as the launch address, so the page starts
// on a copy the catalogue holds.
const QString kOwnUrl = QStringLiteral("http://cdn.a.example/matrix-720.mp4");

// A film held four times: its own 720p copy on A, and on B a French 1080p
// copy, a copy whose quality nothing tells, and a downloaded file.
class QualitySwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The expected labels and statistics rows are written in English, so the language is fixed
        // before anything is built.
        installTranslations(QStringLiteral("en"));
        sourceA = h.addSource(QStringLiteral("Panel A"));
        sourceB = h.addSource(QStringLiteral("Panel B"));
        h.makeContainer();
        addCopy("own", sourceA, "720p", "The Matrix", kOwnUrl);
        addCopy("vf", sourceB, "1080p", "The Matrix VF", "http://cdn.b.example/matrix-vf.mp4");
        addCopy("plain", sourceB, "", "The Matrix", "http://cdn.b.example/matrix.mp4");
        // A path instead of a web address makes this the local copy, for which a switch must send
        // neither a start nor a stop.
        addCopy("file", sourceB, "SD", "The Matrix", "/downloads/matrix.mp4");
    }
    void TearDown() override { closePage(); }

    // The page goes, and with it its registration (another device's stays).
    void closePage() {
        // Destroying the page only sets off the release of its stream. The wait below lets that
        // reach the backend, so a late stop cannot be counted in the next part of a test.
        session.reset();
        EXPECT_TRUE(eventually([&] {
            const auto registrations = h.streams.active();
            // Passes when each remaining registration belongs to tv-1, and also when none is left.
            // tv-1 is the other device that the refusal test adds.
            return std::none_of(registrations.cbegin(), registrations.cend(),
                                [](const auto& r) { return r.deviceId != QLatin1String("tv-1"); });
        }));
    }

    // Adds a film row with the shared title and id, so that it counts as another copy. No language
    // tag is set on the row. The raw name is the place to give one, as "The Matrix VF" does for
    // the copy labelled 1080p with VF.
    void addCopy(const char* id, const QString& source, const char* quality, const char* rawName,
                 const QString& url) {
        LocalChannel row = PlaybackHarness::row(QString::fromLatin1(id), source, "movie", "The Matrix");
        row.rawName = QString::fromLatin1(rawName);
        row.quality = QString::fromLatin1(quality);
        row.tmdbId = kTmdbId;
        row.streamUrl = url;
        h.addRow(row);
    }

    // Starts a page on the "own" copy and returns once the engine has received its first open.
    // Tests can then emit engine events at once, and a switch shows up as the second open. The
    // fixture owns the page, so the returned reference ends with closePage() or the next open().
    PlayerSession& open() {
        auto launch = PlayerLaunch::fromExtra(
            // Stored progress from an earlier page never moves this one.
            QVariantMap{{"streamUrl", kOwnUrl},
                        {"title", "The Matrix"},
                        {"channelId", "own"},
                        {"skipResumeRestore", true}});
        EXPECT_TRUE(launch.has_value());
        // Takes the container's real dependencies and replaces only those the tests must steer or
        // observe, so catalogue, picker and stream registration run as wired there.
        auto deps = playerSessionDependencies(*h.container);
        deps.createPlayer = [this] {
            auto made = std::make_unique<FakePlayerEngine>();
            // The page owns the engine and the fixture only watches it. The QPointer turns null
            // when a page takes its engine down, so the wait below cannot mistake an old engine
            // for the new one.
            engine = made.get();
            return made;
        };
        deps.popRoute = [] {};
        deps.ensureTmdbValidated = [](QString) {};
        deps.showNotice = [this](SnackBarMessage message) { notices << message.text; };
        session = std::make_unique<PlayerSession>(*launch, std::move(deps));
        session->start();
        EXPECT_TRUE(eventually([&] { return engine && !engine->opens().isEmpty(); }));
        return *session;
    }

    // Null while no picker is open. Tests wait for it to become set and also assert that it stays
    // null.
    QualityPickerRequest* pickerRequest() const {
        return h.container->read(qualityPickerServiceProvider)->currentRequest();
    }
    // Lists the start requests in the order sent, refused ones included. It therefore shows what
    // the page asked for, not what is registered now.
    QStringList startedChannels() const {
        QStringList channels;
        for (const QJsonObject& body : h.bodies(QStringLiteral("/streams/start")))
            channels << body.value(QStringLiteral("channel_id")).toString();
        return channels;
    }
    // Counts over the whole life of the harness, closed pages included, so a test has to compare
    // with a count taken beforehand.
    int stops() const { return h.count("DELETE", QStringLiteral("/streams/stop")); }

    // Declared first and so destroyed last: the page below still uses the container and backend
    // while it is taken down.
    PlaybackHarness h;
    QString sourceA;
    QString sourceB;
    std::unique_ptr<PlayerSession> session;
    QPointer<FakePlayerEngine> engine;
    QStringList notices;
};

TEST_F(QualitySwitchTest, TheButtonShowsOnceTheCopiesHaveLoaded) {
    PlayerSession& s = open();
    EXPECT_TRUE(eventually([&] { return s.hasQualityVariants(); }));

    // A film held once offers no other copy.
    LocalChannel single = PlaybackHarness::row("single", sourceA, "movie", "Single");
    // An id that no other row carries, so the catalogue has no second copy to offer.
    single.tmdbId = 42;
    single.streamUrl = QStringLiteral("http://cdn.a.example/single.mp4");
    h.addRow(single);
    // The first page goes before the second is built, so what follows comes from the single film
    // alone.
    session.reset();
    auto launch = PlayerLaunch::fromExtra(
        QVariantMap{{"streamUrl", *single.streamUrl}, {"title", "Single"}, {"channelId", "single"}});
    auto deps = playerSessionDependencies(*h.container);
    deps.createPlayer = [] { return std::make_unique<FakePlayerEngine>(); };
    deps.ensureTmdbValidated = [](QString) {};
    PlayerSession other(*launch, std::move(deps));
    other.start();
    PlaybackHarness::settle();
    // A false right after the start could just mean that the copies are still loading. A second of
    // virtual time gives the load its chance before the check.
    h.advanceSettled(milliseconds(1000));
    EXPECT_FALSE(other.hasQualityVariants());
    // Called although the button would not show, because the method itself must also refuse to
    // open a picker for one copy.
    other.showQualityPicker();
    PlaybackHarness::settle();
    EXPECT_EQ(pickerRequest(), nullptr) << "no picker for a single copy";
}

TEST_F(QualitySwitchTest, SwitchTable) {
    struct SwitchCase {
        const char* name;
        QString chosen;
        qint64 positionMs;
        // What opens, or "" when nothing does.
        QString opened;
        // True when the switch should release the old registration and make a new one. False
        // covers both no switch at all and a switch to a local file.
        bool registered;
        // The preferences expected after the switch; no value means the key must be absent.
        std::optional<QString> storedVariant;
        std::optional<QString> storedQuality;
        std::optional<QString> shownQuality;
    };
    const QString matrixVf = QStringLiteral("1080p \u00B7 VF");
    // 2'467'000 ms is 2467 s, that is 41 minutes and 7 seconds. The copy without a known quality
    // still has its id stored, but no quality, since there is no label to keep. The downloaded
    // file starts from 0 to cover a switch with no position to carry.
    const QList<SwitchCase> cases{
        {"the copy already playing", "own", 2'467'000, "", false, std::nullopt, std::nullopt, std::nullopt},
        {"41:07 carried to a French copy", "vf", 2'467'000, "http://cdn.b.example/matrix-vf.mp4", true, "vf",
         matrixVf, matrixVf},
        {"a copy without a known quality", "plain", 2'467'000, "http://cdn.b.example/matrix.mp4", true,
         "plain", std::nullopt, std::nullopt},
        {"a downloaded file", "file", 0, "/downloads/matrix.mp4", false, "file", "SD", "SD"},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh page, and the previous one is fully released before the counts
        // below are taken.
        closePage();
        // Without this the "1080p" stored by the French copy's case would still be there when the
        // next case expects no quality.
        test::waitFor(h.preferences->clear());
        PlayerSession& s = open();
        engine->emitDuration(7'800'000);
        engine->emitPosition(c.positionMs);
        engine->emitPlaying(true);
        // The page's own admission came before its open.
        const qsizetype startsBefore = startedChannels().size();
        const int stopsBefore = stops();
        // True also for the copy already playing, so the result says nothing about whether a
        // switch followed.
        ASSERT_TRUE(chooseQualityCopy(*h.container, s, c.chosen));

        if (c.opened.isEmpty()) {
            // Nothing can be waited for when nothing should happen, so a full second passes,
            // longer than the 800 ms after which a switch would seek.
            h.advanceSettled(milliseconds(1000));
            EXPECT_EQ(engine->opens().size(), 1);
            EXPECT_EQ(stops(), stopsBefore);
            EXPECT_EQ(s.currentChannelId(), std::optional<QString>(QStringLiteral("own")));
            continue;
        }
        // The first open was the page's own, so the second is the switch.
        ASSERT_TRUE(eventually([&] { return engine->opens().size() == 2; }));
        EXPECT_EQ(engine->opens().last(), (FakePlayerEngine::OpenCall{c.opened, {}}));
        EXPECT_EQ(s.currentChannelId(), std::optional<QString>(c.chosen));
        EXPECT_EQ(s.activeStreamUrl(), c.opened);
        EXPECT_EQ(s.qualityLabel(), c.shownQuality);
        // Holds for each case that gets this far, since the three other copies are all on B.
        EXPECT_EQ(s.sourceName(), std::optional<QString>(QStringLiteral("Panel B")));
        EXPECT_TRUE(s.resumeAttempted()) << "the launch's resume is not applied to the copy";
        // The 7'800'000 ms reported earlier belonged to the old copy and must not be shown as the
        // length of the new one.
        EXPECT_EQ(s.effectiveDurationMs(), 0) << "until the copy reports its own";
        if (c.registered) {
            // Exactly one stop and one start: the old copy's registration is given up and the new
            // one is asked for once.
            EXPECT_EQ(stops(), stopsBefore + 1);
            ASSERT_EQ(startedChannels().size(), startsBefore + 1);
            EXPECT_EQ(startedChannels().last(), c.chosen);
            const QJsonObject body = h.bodies(QStringLiteral("/streams/start")).last();
            EXPECT_EQ(body.value(QStringLiteral("source_id")).toString(), sourceB);
            QStringList offered;
            for (const QJsonValue& alternative : body.value(QStringLiteral("alternatives")).toArray())
                offered << alternative.toObject().value(QStringLiteral("channel_id")).toString();
            // The copy just left is now among the alternatives, while the chosen one must not be
            // offered as an alternative to itself.
            EXPECT_TRUE(offered.contains(QStringLiteral("own")));
            EXPECT_FALSE(offered.contains(c.chosen));
        } else {
            EXPECT_EQ(stops(), stopsBefore) << "a local file is never registered";
            EXPECT_EQ(startedChannels().size(), startsBefore);
        }

        // The position follows 800 ms after the open, never before.
        engine->emitDuration(7'800'000);
        // 700 ms in steps of 100 stays short of the delay, and the 200 ms further down bring the
        // total to 900, just past it.
        h.advanceSettled(milliseconds(700), milliseconds(100));
        EXPECT_TRUE(engine->seeks().isEmpty());
        h.advanceSettled(milliseconds(200), milliseconds(100));
        if (c.positionMs > 0)
            EXPECT_EQ(engine->seeks(), QList<qint64>{c.positionMs});
        else
            EXPECT_TRUE(engine->seeks().isEmpty()) << "nothing to carry from the start";

        // The preference is written some time after the open, hence the wait. The quality is then
        // read without another one, so it must be in place by the time the variant is.
        EXPECT_TRUE(eventually([&] { return h.preference("last_variant_movie_603") == c.storedVariant; }));
        EXPECT_EQ(h.preference("last_quality_movie_603"), c.storedQuality);
    }
}

// An episode's copies are its series on other sources: the chosen one plays
// the same season and episode, and a series without that episode plays on.
TEST_F(QualitySwitchTest, AnEpisodeSwitchesToTheSameEpisodeOfTheOtherSeries) {
    // Three series rows with one shared id, two of them on source B, so a switch has to go by
    // channel and not merely by source.
    for (const auto& [id, source] :
         {std::pair{"show-a", sourceA}, std::pair{"show-b", sourceB}, std::pair{"show-c", sourceB}}) {
        LocalChannel row = PlaybackHarness::row(QString::fromLatin1(id), source, "series", "Show");
        row.tmdbId = 1399;
        // Opening this address would mean that the series row was played instead of the episode,
        // which is looked up through episodeAddress.
        row.streamUrl = QStringLiteral("http://cdn.example/") + id + QStringLiteral("/series-row");
        h.addRow(row);
    }
    // Season 2 and episode 5 are what carries over to another series. The episode id belongs to
    // this one and does not appear in the lookups.
    auto launch = PlayerLaunch::fromExtra(QVariantMap{{"streamUrl", "http://cdn.a.example/show/s2e5.mp4"},
                                                      {"title", "Show S02E05"},
                                                      {"channelId", "show-a"},
                                                      {"episodeId", "a-205"},
                                                      {"episodeSeason", 2},
                                                      {"episodeNumber", 5},
                                                      {"skipResumeRestore", true}});
    auto deps = playerSessionDependencies(*h.container);
    deps.createPlayer = [this] {
        auto made = std::make_unique<FakePlayerEngine>();
        engine = made.get();
        return made;
    };
    deps.ensureTmdbValidated = [](QString) {};
    QStringList asked;
    // Records each lookup and knows the episode only in show-b. No value stands for a series that
    // lacks it.
    deps.episodeAddress = [&asked](QString series, qint64 season,
                                   qint64 episode) -> QCoro::Task<std::optional<QString>> {
        asked << QStringLiteral("%1 S%2E%3").arg(series).arg(season).arg(episode);
        if (series == QLatin1String("show-b"))
            co_return QStringLiteral("http://cdn.b.example/show/s2e5.mp4");
        co_return std::nullopt;
    };
    session = std::make_unique<PlayerSession>(*launch, std::move(deps));
    session->start();
    ASSERT_TRUE(eventually([&] { return engine && !engine->opens().isEmpty(); }));

    // The choice itself is accepted; the switch ends later, when the lookup finds no address.
    ASSERT_TRUE(chooseQualityCopy(*h.container, *session, QStringLiteral("show-c")));
    h.advanceSettled(milliseconds(1000));
    EXPECT_EQ(engine->opens().size(), 1) << "no such episode there: the episode plays on";
    ASSERT_TRUE(chooseQualityCopy(*h.container, *session, QStringLiteral("show-b")));
    ASSERT_TRUE(eventually([&] { return engine->opens().size() == 2; }));
    EXPECT_EQ(engine->opens().last().url, QStringLiteral("http://cdn.b.example/show/s2e5.mp4"));
    // One lookup per choice, in order. The failed one leaves the page able to switch again, and
    // show-a is never asked for because its address came with the launch.
    EXPECT_EQ(asked, (QStringList{"show-c S2E5", "show-b S2E5"}));
    EXPECT_EQ(session->currentChannelId(), std::optional<QString>(QStringLiteral("show-b")));
}

TEST_F(QualitySwitchTest, ACopySlowToOpenGetsThePositionOnceItKnowsItsLength) {
    PlayerSession& s = open();
    // This length belongs to the first copy. If it were kept across the switch, the seek would go
    // out before the new copy is ready.
    engine->emitDuration(7'800'000);
    engine->emitPosition(2'467'000);
    engine->emitPlaying(true);
    ASSERT_TRUE(chooseQualityCopy(*h.container, s, QStringLiteral("vf")));
    ASSERT_TRUE(eventually([&] { return engine->opens().size() == 2; }));
    // Well past the 800 ms delay, but the new copy has reported no length, so the position is
    // still held back.
    h.advanceSettled(milliseconds(1500), milliseconds(100));
    EXPECT_TRUE(engine->seeks().isEmpty()) << "nothing to seek in yet";
    // The delay is already over, so the length alone releases the seek, without the clock moving.
    engine->emitDuration(7'800'000);
    PlaybackHarness::settle();
    EXPECT_EQ(engine->seeks(), QList<qint64>{2'467'000});
    // Engines may report a length again. The carried position is used up by then, or playback
    // would jump back to 41:07.
    engine->emitDuration(7'800'000);
    PlaybackHarness::settle();
    EXPECT_EQ(engine->seeks().size(), 1) << "once";
}

TEST_F(QualitySwitchTest, RefusedSwitchKeepsTheCopyRegisteredAndSaysWhy) {
    PlayerSession& s = open();
    engine->emitPosition(60'000);
    engine->emitPlaying(true);
    // The page's own start must be recorded before the limit changes, as it is the first of the
    // three expected below.
    ASSERT_TRUE(eventually([&] { return startedChannels().size() == 1; }));
    // With room for one stream, the registration added next for the other device takes the only
    // place, and the start for "vf" is refused.
    h.streams.setAccountLimit(1);
    h.streams.addRegistration({.accountId = h.accountId,
                               .deviceId = QStringLiteral("tv-1"),
                               .profileId = h.profileId,
                               .deviceName = QStringLiteral("Living room"),
                               .channelId = QStringLiteral("x"),
                               .sourceId = sourceB});
    ASSERT_TRUE(chooseQualityCopy(*h.container, s, QStringLiteral("vf")));
    ASSERT_TRUE(eventually([&] { return !notices.isEmpty(); }));
    // The notice names the device that holds the stream, so the viewer can tell why the switch did
    // not happen.
    EXPECT_EQ(notices.first(), PlayerSession::streamBlockedMessage(QStringLiteral("Living room"),
                                                                   QStringLiteral("Ada"), false));
    ASSERT_TRUE(eventually([&] { return startedChannels().size() == 3; }));
    // The third start is the page asking for "own" again, because its registration was given up to
    // try the other copy.
    EXPECT_EQ(startedChannels(), (QStringList{"own", "vf", "own"})) << "the copy playing, again";
    const QJsonObject again = h.bodies(QStringLiteral("/streams/start")).last();
    // The repeated request must carry the playing copy's source, not that of the refused one.
    EXPECT_EQ(again.value(QStringLiteral("source_id")).toString(), sourceA);
    h.advanceSettled(milliseconds(1000));
    EXPECT_EQ(engine->opens().size(), 1) << "the copy playing goes on";
    EXPECT_EQ(s.currentChannelId(), std::optional<QString>(QStringLiteral("own")));
    // The choice is stored only for a switch that succeeds. Otherwise a refused copy would be
    // remembered as the last one watched.
    EXPECT_FALSE(h.preference("last_variant_movie_603").has_value());
}

TEST_F(QualitySwitchTest, DismissedPickerLeavesTheControlsUp) {
    PlayerSession& s = open();
    engine->emitPlaying(true);
    s.showControlsAndResetTimer();
    s.showQualityPicker();
    ASSERT_TRUE(eventually([&] { return pickerRequest() != nullptr; }));
    pickerRequest()->dismiss();
    // Five virtual seconds give any hide timer left running behind the picker time to fire, so the
    // controls are seen to stay up and not just to be up at the moment of dismissal.
    h.advanceSettled(milliseconds(5000));
    EXPECT_TRUE(s.controlsVisible());
    EXPECT_EQ(engine->opens().size(), 1);
}

TEST_F(QualitySwitchTest, SwitchEmptiesTheStreamStateAndTheStatisticsFollowTheCopy) {
    PlayerSession& s = open();
    engine->emitPlaying(true);
    // Width, height and audio arrive as separate events, and the badges are made from them a
    // little later, hence the 300 ms before the check.
    engine->emitWidth(1280);
    engine->emitHeight(720);
    engine->emitAudioParams(UnifiedAudioParams{.channelCount = 2, .sampleRate = 48000});
    h.advanceSettled(milliseconds(300), milliseconds(100));
    ASSERT_FALSE(s.badges().isEmpty());
    s.toggleStats();
    ASSERT_TRUE(eventually([&] { return !s.statsRows().isEmpty(); }));

    ASSERT_TRUE(chooseQualityCopy(*h.container, s, QStringLiteral("vf")));
    ASSERT_TRUE(eventually([&] { return engine->opens().size() == 2; }));
    // Checked before the new copy reports any size, so badges here could only be left over from
    // the old picture.
    EXPECT_TRUE(s.badges().isEmpty());
    EXPECT_EQ(s.statsSourceName(), std::optional<QString>(QStringLiteral("Panel B")));

    // The copy's own picture size makes the badges again; the panel's rows
    // name the copy.
    engine->emitWidth(1920);
    engine->emitHeight(1080);
    h.advanceSettled(milliseconds(800), milliseconds(100));
    EXPECT_FALSE(s.badges().isEmpty());

    // A copy of the same picture size as the one before: its size reaches
    // the badges too.
    ASSERT_TRUE(chooseQualityCopy(*h.container, s, QStringLiteral("own")));
    ASSERT_TRUE(eventually([&] { return engine->opens().size() == 3; }));
    EXPECT_TRUE(s.badges().isEmpty());
    engine->emitWidth(1920);
    engine->emitHeight(1080);
    h.advanceSettled(milliseconds(800), milliseconds(100));
    EXPECT_TRUE(s.badges().contains(QStringLiteral("1080p"))) << s.badges().join(", ").toStdString();
    // Returns to the copy on B, so the rows below must name a source and quality other than those
    // of the copy just left.
    chooseQualityCopy(*h.container, s, QStringLiteral("vf"));
    ASSERT_TRUE(eventually([&] { return engine->opens().size() == 4; }));
    engine->emitWidth(1920);
    engine->emitHeight(1080);
    h.advanceSettled(milliseconds(800), milliseconds(100));
    ASSERT_TRUE(eventually([&] { return !s.statsRows().isEmpty(); }));
    QStringList rows;
    // Flattens each pair to key=value, so one lookup checks a name together with its value,
    // wherever the row stands.
    for (const auto& [key, value] : s.statsRows())
        rows << key + QStringLiteral("=") + value;
    EXPECT_TRUE(rows.contains(QStringLiteral("Source=Panel B"))) << rows.join(", ").toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("Quality=1080p \u00B7 VF"))) << rows.join(", ").toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("Resolution=1920x1080"))) << rows.join(", ").toStdString();
}

// A copy with only what its label is made of.
QualityVariant labelled(const QString& quality, const QString& name, std::optional<QString> tag = {}) {
    QualityVariant copy;
    copy.quality = quality;
    copy.name = name;
    copy.languageTag = std::move(tag);
    return copy;
}

TEST(QualityLabel, QualityWithItsLanguageTagOrNothing) {
    struct LabelCase {
        const char* name;
        QualityVariant variant;
        std::optional<QString> label;
    };
    // The stored quality comes first, and without one it is read from the name, so "Film 720p"
    // gives 720p. A tag only ever follows a quality: "VO" with nothing else known gives no label
    // at all.
    const QList<LabelCase> cases{
        {"quality and tag", labelled("1080p", "Film", "VF"), "1080p \u00B7 VF"},
        {"quality alone", labelled("4K", "Film"), "4K"},
        {"guessed from the name", labelled("", "Film 720p"), "720p"},
        {"nothing known", labelled("", "Film", "VO"), std::nullopt},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlayerSession::resolveQualityLabel(c.variant), c.label);
    }
}

}  // namespace
}  // namespace tavix::test::quality_switch
