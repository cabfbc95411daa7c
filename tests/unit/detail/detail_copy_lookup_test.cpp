/*
 * Plays an episode that the opened copy of a series does not have, by finding it in another
 * source's copy. Two fake panels serve the same series, and one of them drops season 2, episode 3,
 * where the viewer stopped. The controller is wired to real providers: its inputs read their
 * present state, while its services return futures it can wait for. The providers must therefore
 * be loaded before refresh(), and pressing play then starts the wider lookup. The resulting route
 * data lands in the fixture's pushed list.
 */
#include "core/detail/detail_play_controller.h"
#include "core/router/episode_chain.h"
#include "detail_test_support.h"
#include "fakes/xtream/fake_xtream_panel.h"
#include "providers/channel_detail_providers.h"

namespace tavix::test {
namespace {

// Two sources on two panels hold one series; the first panel's copy lacks
// the episode the viewer stopped in.
class DetailCopyLookupTest : public DetailHoldersTest {
protected:
    // The order matters: the panels must be running before their hosts go into the sources, the
    // sources must exist before the rows name them, and the container comes last. EXPECT is used
    // because ASSERT returns from the function, which a constructor does not allow.
    DetailCopyLookupTest() {
        EXPECT_TRUE(lacking.server().start() && lacking.start());
        EXPECT_TRUE(full.server().start() && full.start());
        const auto seriesIdOf = [](const fakes::FakeXtreamPanel& panel) {
            return panel.seriesList().at(0).toObject().value("series_id").toVariant().toString();
        };
        // The series id is read from the panel's own list rather than assumed. Season 2 keeps
        // episodes 1 and 2 here.
        lacking.dropEpisode(seriesIdOf(lacking), 2, 3);
        const auto addPanelSource = [&](fakes::FakeXtreamPanel& panel) {
            return backend.addSource(profileId, QJsonObject{{"name", "Panel"}},
                                     QJsonObject{{"xtream_host", panel.host() + "/"},
                                                 {"xtream_username", "demo"},
                                                 {"xtream_password", "secret-pw"}});
        };
        const QString sourceA = addPanelSource(lacking);
        const QString sourceB = addPanelSource(full);
        sourceIds = {sourceA, sourceB};
        // The lambda copies the panel pointer by name because C++17 does not let a lambda capture
        // a structured binding by reference.
        for (const auto& [id, source, panel] : {std::tuple{QStringLiteral("own"), sourceA, &lacking},
                                                std::tuple{QStringLiteral("other"), sourceB, &full}})
            addRow(id, source, "series", "Show", [&, panel = panel](auto& r) {
                // The xtream id differs in meaning from panel to panel, so each row takes its own
                // panel's; the shared TMDB id is what ties the two rows together as copies.
                r.xtreamId = std::optional<qint64>(seriesIdOf(*panel).toLongLong());
                r.tmdbId = std::optional<qint64>(1399);
            });
        makeContainer();
    }

    std::unique_ptr<DetailPlayController> page() {
        const Channel show = await(channelDetailProvider("own")).channel;
        DetailPlayInputs inputs;
        inputs.copies = [this] { return container->read(channelQualityVariantsProvider("own")); };
        inputs.episodes = [this](const QString& id) { return container->read(episodesProvider(id)); };
        // The saved episode id was not taken from either panel, so the place has to be found by
        // season 2 and episode 3.
        inputs.progress = [](const QString&) {
            return AsyncValue<ChannelProgress>::data(
                ChannelProgress({.progressSeconds = 700,
                                 .durationSeconds = 1680,
                                 .lastEpisodeId = QStringLiteral("from-elsewhere"),
                                 .lastSeason = 2,
                                 .lastEpisode = 3}));
        };
        inputs.watchedEpisodes = [](const QString&) { return AsyncValue<QSet<QString>>::data({}); };
        DetailPlayServices services;
        services.tokens = std::make_shared<TokenStorage>(preferences, secrets, clock);
        services.loadCopies = [this] { return container->future(channelQualityVariantsProvider("own")); };
        services.loadEpisodes = [this](QString id) { return container->future(episodesProvider(id)); };
        // Keeps the route's extra data and drops its address, since the test checks what the
        // player is told.
        services.push = [this](const QString&, const QVariant& extra) { pushed.append(extra.toMap()); };
        return std::make_unique<DetailPlayController>(DetailPlayController::Page{show, show, "Show", {}, {}},
                                                      inputs, services, QStringLiteral("en"), true,
                                                      [] { return true; });
    }

    fakes::FakeXtreamPanel lacking{
        "demo", "secret-pw",
        fakes::XtreamCatalogueSpec{.series = 1, .seasonsPerSeries = 2, .episodesPerSeason = 3}};
    // The different seed sets this catalogue apart from the first, while its shape stays the same:
    // two seasons of three episodes, six in all.
    fakes::FakeXtreamPanel full{
        "demo", "secret-pw",
        fakes::XtreamCatalogueSpec{.seed = 2, .series = 1, .seasonsPerSeries = 2, .episodesPerSeason = 3}};
    QList<QVariantMap> pushed;
};

TEST_F(DetailCopyLookupTest, TheMissingEpisodeIsPlayedFromTheOtherSourcesPanelUnderThePageChannel) {
    // Both subscriptions are held to the end of the test, while the controller's inputs read the
    // same providers without subscribing.
    const auto keepCopies = container->listen(channelQualityVariantsProvider("own"), [] {});
    const auto keepEpisodes = container->listen(episodesProvider("own"), [] {});
    await(channelQualityVariantsProvider("own"));
    // Index 1 is season 2. Two episodes instead of three confirm that the page's own copy really
    // lacks the one to resume.
    ASSERT_EQ(await(episodesProvider("own")).at(1).episodes.size(), 2);
    auto controller = page();
    controller->refresh();
    ASSERT_TRUE(controller->seriesChoice());
    // The choice already names the episode although this copy lacks it; the search in other copies
    // is still to come. The label needs just the progress: 700 s is 11 min 40 s.
    EXPECT_TRUE(controller->seriesChoice()->lookupPending);
    EXPECT_EQ(controller->seriesLabel(), QStringLiteral("S02E03 11min 40s"));

    tavix::test::waitFor(controller->pressSeries());
    ASSERT_EQ(pushed.size(), 1);
    const QVariantMap map = pushed[0];
    // The stream comes from the complete panel, yet the channel id below stays "own", so playback
    // is still tied to the page the viewer opened.
    EXPECT_TRUE(map.value("streamUrl").toString().startsWith(full.host() + "/series/demo/secret-pw/"));
    EXPECT_EQ(map.value("episodeSeason").toLongLong(), 2);
    EXPECT_EQ(map.value("episodeNumber").toLongLong(), 3);
    EXPECT_EQ(map.value("channelId").toString(), QStringLiteral("own"));
    // 2 seasons of 3 episodes make 6; the page's own copy would have given 5.
    EXPECT_EQ(map.value("seriesTotalEpisodeCount").toLongLong(), 6) << "the other copy's own total";
    EXPECT_EQ(map.value("resumeSeconds").toLongLong(), 700);
    // The link to the previous episode is built as well, pointing from episode 3 back to episode
    // 2.
    const auto previous = linkedEpisodeMap(map.value("previousEpisode"));
    ASSERT_TRUE(previous);
    EXPECT_EQ(previous->value("episodeNumber").toLongLong(), 2);
}

}  // namespace
}  // namespace tavix::test
