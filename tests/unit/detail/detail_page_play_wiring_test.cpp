/*
 * Follows a play decision from catalogue rows and stored history to the page the router ends up
 * on. A test adds its rows, calls open() and polls with until(), because the controller appears
 * only once the page channel has loaded and history records arrive later still. play() and the
 * launcher functions finish as a router page whose extra map is the launch, and that map is what
 * gets checked. The model uses the container, so it has to be destroyed first.
 */
#include "core/detail/detail_play_controller.h"
#include "core/router/route_page.h"
#include "core/router/router.h"
#include "detail_test_support.h"
#include "fakes/backend/fake_history_routes.h"
#include "providers/api_providers.h"
#include "providers/channel_detail_view_models.h"
#include "providers/history_providers.h"
#include "providers/home_tab_view_models.h"
#include "providers/router_providers.h"

namespace tavix::test {
namespace {

// The detail page's model over the app's real holders: the catalogue file,
// the history of a FakeBackend on loopback, the token storage and a router.
// A film ("film", source A) has a second copy in source B.
class DetailPagePlayWiringTest : public DetailHoldersTest {
protected:
    // The two rows differ in id, source, quality and address but share type and tmdbId, which
    // makes them copies of one title. The tests wait for two quality items before they act on
    // either copy.
    DetailPagePlayWiringTest() {
        addRow("film", "A", "movie", "Arrival", [](LocalChannelsCompanion& r) {
            r.tmdbId = std::optional<qint64>(329865);
            r.quality = QStringLiteral("720p");
            r.streamUrl = std::optional<QString>(QStringLiteral("http://cdn.example/a/film.mkv"));
        });
        addRow("film-b", "B", "movie", "Arrival", [](LocalChannelsCompanion& r) {
            r.tmdbId = std::optional<qint64>(329865);
            r.quality = QStringLiteral("1080p");
            r.rawName = QStringLiteral("Arrival 1080p");
            r.streamUrl = std::optional<QString>(QStringLiteral("http://cdn.example/b/film.mkv"));
        });
        // The override puts the fixture's own router into the container, so the tests inspect the
        // same object the launches push to.
        makeContainer({routerProvider.overrideWithValue(router)});
    }
    ~DetailPagePlayWiringTest() override {
        // Runs while the container and backend of the base class still exist. The model goes
        // first, then settle() lets work it left queued finish before the base is torn down.
        model.reset();
        settle();
    }

    // May be called again within one test: the new model is built first, then reset() destroys the
    // previous one.
    void open(const QString& id) {
        model.reset(makeChannelDetailScreenModel(
            *container, QVariantMap{{"channelId", id}, {"fromQuality", true}}, [](QString) {},
            QStringLiteral("en"), nullptr));
    }
    // Null until the model has a play controller, so the tests first reach it through an until()
    // condition that checks for null.
    DetailPlayController* controller() const {
        return model ? qobject_cast<DetailPlayController*>(model->playController()) : nullptr;
    }

    // The context reports the disclaimer accepted, the user signed in and the profile enterable,
    // so these gates do not divert a launch from /player. As a default member initialiser it is
    // ready before the constructor hands it to the container.
    std::shared_ptr<Router> router = std::make_shared<Router>(QStringLiteral("/home"), [] {
        RedirectContext context;
        context.disclaimer = DisclaimerGate::Accepted;
        context.signedIn = true;
        context.canEnterDefaultProfile = true;
        return context;
    });
    std::unique_ptr<ChannelDetailScreenModel> model;
};

TEST_F(DetailPagePlayWiringTest, AFilmOffersPlayThenResumeFromItsHistoryAndLaunchesTheResume) {
    open("film");
    EXPECT_EQ(controller(), nullptr) << "no decisions before the page channel is known";
    // Waiting for both quality items as well as the controller makes sure the other copy has
    // loaded before the labels are checked.
    ASSERT_TRUE(until([&] { return controller() && controller()->qualityItems().size() == 2; }));
    EXPECT_EQ(controller()->activeChannelId(), QStringLiteral("film"));
    EXPECT_EQ(controller()->playLabel(), QStringLiteral("Play"));
    EXPECT_FALSE(controller()->resumeOffered());

    // The player saved a position: the history holder reloads and the
    // button follows it.
    backend.history().setProgress(profileId, "film",
                                  QJsonObject{{"progress_seconds", 754}, {"duration_seconds", 6960}});
    // Writing to the backend does not notify the holder here; invalidating it makes it fetch the
    // record again.
    container->invalidate(channelProgressProvider("film"));
    ASSERT_TRUE(until([&] { return controller()->resumeOffered(); }));
    // 754 seconds is 12 * 60 + 34.
    EXPECT_EQ(controller()->playLabel(), QStringLiteral("12min 34s"));

    controller()->play();
    ASSERT_TRUE(until([&] { return router->location() == QStringLiteral("/player"); }));
    const QVariantMap launch = router->pages().last().extra.toMap();
    EXPECT_EQ(launch.value("streamUrl").toString(), QStringLiteral("http://cdn.example/a/film.mkv"));
    EXPECT_EQ(launch.value("channelId").toString(), QStringLiteral("film"));
    EXPECT_EQ(launch.value("resumeSeconds").toLongLong(), 754);
    // The key is missing for a film, not present with the value false.
    EXPECT_FALSE(launch.contains("isLive"));
}

// Continue watching starts a film through the launcher wiring the home and
// the films tab share. The launch waits (the film's TMDB check, its address)
// and must still reach the router when it resumes.
TEST_F(DetailPagePlayWiringTest, AContinueWatchingLaunchReachesThePlayerAfterItsWaits) {
    const ContinueWatchingLauncher::Dependencies deps = continueWatchingLauncherDependencies(container.get());
    // Stands in for the calling page. It is passed as a QPointer, which turns null when its object
    // dies, so it has to outlive both rounds.
    QObject page;
    const Channel film(QStringLiteral("film"), QStringLiteral("A"), QStringLiteral("Arrival"),
                       QStringLiteral("http://cdn.example/a/film.mkv"), QStringLiteral("movie"),
                       QDateTime::fromSecsSinceEpoch(0));
    for (const bool withExtra : {true, false}) {
        SCOPED_TRACE(withExtra ? "with the launch map" : "with the caller's map");
        // Back to the start, so that /player in the second round cannot be left over from the
        // first.
        router->go(QStringLiteral("/home"));
        QVariantMap map{{QStringLiteral("channelId"), QStringLiteral("film")},
                        {QStringLiteral("resumeSeconds"), 754}};
        auto launching = withExtra ? deps.launchWithExtra(QPointer<QObject>(&page), film, map)
                                   : deps.launch(QPointer<QObject>(&page), film, map, QStringLiteral("Arrival"));
        // Other work runs on the stack while the launch waits.
        settle();
        EXPECT_TRUE(tavix::test::waitFor(std::move(launching)));
        ASSERT_EQ(router->location(), QStringLiteral("/player"));
        EXPECT_EQ(router->pages().last().extra.toMap().value("streamUrl").toString(),
                  QStringLiteral("http://cdn.example/a/film.mkv"));
    }
}

TEST_F(DetailPagePlayWiringTest, AnotherVersionFollowsItsOwnHistoryAndIsRememberedForTheTitle) {
    // Only the second copy gets a record. A resume offer therefore shows which copy's history is
    // being read.
    backend.history().setProgress(profileId, "film-b",
                                  QJsonObject{{"progress_seconds", 45}, {"duration_seconds", 6960}});
    open("film");
    ASSERT_TRUE(until([&] { return controller() && controller()->qualityItems().size() == 2; }));
    EXPECT_FALSE(controller()->resumeOffered()) << "the own copy has no history";

    controller()->chooseQuality(QStringLiteral("film-b"));
    // The active copy changes at once, but its history record loads later, which is why the resume
    // offer below is polled.
    EXPECT_EQ(controller()->activeChannelId(), QStringLiteral("film-b"));
    EXPECT_EQ(controller()->selectedQualityValue().toString(), QStringLiteral("film-b"));
    ASSERT_TRUE(until([&] { return controller()->resumeOffered(); })) << "the chosen copy's record loads";
    EXPECT_EQ(controller()->playLabel(), QStringLiteral("45s"));

    const auto tokens = container->read(tokenStorageProvider);
    // The choice is stored asynchronously under the TMDB id and type, not under a channel id, so
    // it is read repeatedly until it appears.
    ASSERT_TRUE(until([&] {
        return tavix::test::waitFor(tokens->getLastWatchedVariantForTmdb(329865, "movie")) ==
               std::optional<QString>("film-b");
    }));

    // An empty value clears the choice and returns to the page's own copy. That copy has no
    // record, so the resume offer disappears with it.
    controller()->chooseQuality(QVariant());
    EXPECT_EQ(controller()->activeChannelId(), QStringLiteral("film"));
    EXPECT_FALSE(controller()->resumeOffered());
}

// A risky own copy is swapped for a compatible one off the TV layout only:
// the layout the view reports decides which address plays.
TEST_F(DetailPagePlayWiringTest, TheViewsLayoutDecidesWhetherARiskyCopyIsSwapped) {
    addRow("uhd", "A", "movie", "Dune", [](LocalChannelsCompanion& r) {
        r.tmdbId = std::optional<qint64>(438631);
        r.quality = QStringLiteral("2160p HDR");
        r.streamUrl = std::optional<QString>(QStringLiteral("http://cdn.example/a/uhd.mkv"));
    });
    addRow("uhd-b", "B", "movie", "Dune", [](LocalChannelsCompanion& r) {
        r.tmdbId = std::optional<qint64>(438631);
        r.quality = QStringLiteral("1080p x264");
        r.streamUrl = std::optional<QString>(QStringLiteral("http://cdn.example/b/uhd.mkv"));
    });
    // On TV the own 2160p HDR copy plays; elsewhere the 1080p x264 copy from the other source
    // does.
    for (const auto& [tv, expected] : {std::pair{true, "http://cdn.example/a/uhd.mkv"},
                                       std::pair{false, "http://cdn.example/b/uhd.mkv"}}) {
        SCOPED_TRACE(tv ? "TV" : "desktop");
        open("uhd");
        // Set before the controller is known to exist, and it must still apply when play() picks
        // the address.
        model->setTvLayout(tv);
        ASSERT_TRUE(until([&] { return controller() && controller()->qualityItems().size() == 2; }));
        // The router is not reset between rounds and is already at /player in the second one, so a
        // new launch shows only as one more page.
        const auto before = router->pages().size();
        controller()->play();
        ASSERT_TRUE(until([&] { return router->pages().size() == before + 1; }));
        EXPECT_EQ(router->pages().last().extra.toMap().value("streamUrl").toString(),
                  QString::fromLatin1(expected));
    }
}

}  // namespace
}  // namespace tavix::test
