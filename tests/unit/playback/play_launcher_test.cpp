// The play launcher over a real catalogue file and the stand-in backend (the
// panel account of Xtream rows comes from its credentials route).

#include <gtest/gtest.h>

#include <QObject>

#include "core/playback/play_launcher.h"
#include "core/sources/one_shot_event.h"
#include "data/local/channel_from_local.h"
#include "playback_harness.h"
#include "providers/database_providers.h"
#include "providers/playback_providers.h"
#include "wait_for.h"

namespace tavix::test {
namespace {

// The launcher's dependencies from the container, with the router, the
// snack bar and the TMDB check replaced by recorders, and every read of the
// repository, the address builder and the profile counted.
struct LaunchRecorder {
    // Starts from the container's real dependencies and wraps or replaces them. The lambdas keep a
    // pointer to this recorder, so it must stay at one address and outlive every launcher built
    // from it.
    explicit LaunchRecorder(ProviderContainer& container) {
        deps = playLauncherDependencies(container);
        // The original is kept in the lambda before the member is replaced, so the wrapper counts
        // a call and then passes it on. The same pattern serves the address builder and the
        // profile.
        auto repository = deps.repository;
        deps.repository = [this, repository] {
            ++repositoryReads;
            return repository();
        };
        auto builder = deps.urlBuilder;
        deps.urlBuilder = [this, builder] {
            ++builderReads;
            return builder();
        };
        auto profile = deps.profileId;
        deps.profileId = [this, profile] {
            ++profileReads;
            return profile();
        };
        // The id is noted before any waiting, so validated shows that a check began even while it
        // is held. A coroutine lambda reads its captures from the closure, which lives in the
        // launcher's dependencies; a launcher must therefore stay alive until its launch ends.
        deps.ensureTmdbValidated = [this](QString id) -> QCoro::Task<bool> {
            validated << id;
            if (holdValidation)
                co_await *holdValidation;
            co_return false;
        };
        deps.push = [this](const QString& address, const QVariant& extra) {
            pushes.append({address, extra.toMap()});
        };
        deps.showSnackBar = [this](SnackBarMessage message) { notices.append(message); };
    }

    // Each launcher gets its own copy of the dependencies, but all copies report to this one
    // recorder. Set holdValidation before the launch starts.
    PlayLauncher launcher() const { return PlayLauncher(deps); }

    PlayLauncher::Dependencies deps;
    // Counts requests for the repository, not the queries made on it.
    int repositoryReads = 0;
    int builderReads = 0;
    int profileReads = 0;
    QStringList validated;
    // Null lets the check finish at once; otherwise the check waits until this event fires.
    OneShotEvent* holdValidation = nullptr;
    QList<QPair<QString, QVariantMap>> pushes;
    QList<SnackBarMessage> notices;
};

// Stores one movie for each way an address can turn out: "stored" carries its own, "xtream" needs
// one built from the panel account, and "bare" has neither.
class PlayLauncherTest : public ::testing::Test {
protected:
    // The order matters: the source is given the panel, and the recorder reads the container.
    void SetUp() override {
        panel = startPanel(QStringLiteral("A"), 1, 0);
        source = h.addSource(QStringLiteral("A"), panel.get());
        h.makeContainer();
        recorder = std::make_unique<LaunchRecorder>(*h.container);

        LocalChannel stored = PlaybackHarness::row(QStringLiteral("stored"), source, "movie", "Stored");
        stored.streamUrl = QStringLiteral("http://cdn.example/stored.mp4");
        h.addRow(stored);
        LocalChannel xtream = PlaybackHarness::row(QStringLiteral("xtream"), source, "movie", "Xtream");
        // This id and the extension below form the end of the built address, 42.mkv.
        xtream.xtreamId = 42;
        xtream.containerExtension = QStringLiteral("mkv");
        h.addRow(xtream);
        h.addRow(PlaybackHarness::row(QStringLiteral("bare"), source, "movie", "Bare"));
    }

    // Reads through the container rather than the recorder, so preparing channels does not raise
    // the counters. The row must exist, as the result is dereferenced unchecked.
    Channel channelOf(const QString& id) {
        auto row = test::waitFor(h.container->read(localChannelRepositoryProvider)->findById(id));
        return channelFromLocal(*row);
    }

    QString xtreamAddress() const { return panel->host() + QStringLiteral("/movie/user-A/secret-A/42.mkv"); }

    PlaybackHarness h;
    std::unique_ptr<fakes::FakeXtreamPanel> panel;
    QString source;
    // Declared after the harness and so destroyed before it, while the container behind its
    // dependencies still exists.
    std::unique_ptr<LaunchRecorder> recorder;
    QObject page;
};

TEST_F(PlayLauncherTest, LaunchResolvesTheAddressAndFillsTheMap) {
    struct Case {
        const char* name;
        QString channelId;
        QVariantMap callerMap;
        std::optional<QString> address;
        QString expectedChannelId;
    };
    const std::vector<Case> cases{
        {"stored address",
         "stored",
         {{"isLive", false}},
         QStringLiteral("http://cdn.example/stored.mp4"),
         "stored"},
        {"Xtream row", "xtream", {}, xtreamAddress(), "xtream"},
        {"caller's channel id kept",
         "stored",
         {{"channelId", "episode-9"}},
         QStringLiteral("http://cdn.example/stored.mp4"),
         "episode-9"},
        {"no address", "bare", {}, std::nullopt, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder->pushes.clear();
        recorder->notices.clear();
        const bool pushed = test::waitFor(recorder->launcher().launch(
            &page, channelOf(c.channelId), c.callerMap, QStringLiteral("The title")));
        EXPECT_EQ(pushed, c.address.has_value());
        // Without an address the launch reports false and shows one notice for three seconds
        // instead of opening the player.
        if (!c.address) {
            EXPECT_TRUE(recorder->pushes.isEmpty());
            ASSERT_EQ(recorder->notices.size(), 1);
            EXPECT_EQ(recorder->notices.first().duration, std::chrono::milliseconds(3000));
            EXPECT_FALSE(recorder->notices.first().text.isEmpty());
            continue;
        }
        ASSERT_EQ(recorder->pushes.size(), 1);
        EXPECT_EQ(recorder->pushes.first().first, QStringLiteral("/player"));
        const QVariantMap map = recorder->pushes.first().second;
        EXPECT_EQ(map.value("streamUrl").toString(), *c.address);
        EXPECT_EQ(map.value("title").toString(), QStringLiteral("The title"));
        EXPECT_EQ(map.value("channelId").toString(), c.expectedChannelId);
        // What the caller put in the map wins: "episode-9" stays although the channel launched is
        // "stored".
        for (auto it = c.callerMap.cbegin(); it != c.callerMap.cend(); ++it)
            EXPECT_EQ(map.value(it.key()), it.value()) << it.key().toStdString();
        EXPECT_TRUE(recorder->notices.isEmpty());
    }
    // Never cleared in the loop, so it lists all four launches in order. The third entry is
    // "stored", not "episode-9": the check follows the channel, not the caller's map. "bare" is
    // there too, so the check runs even when no address is found.
    EXPECT_EQ(recorder->validated, (QStringList{"stored", "xtream", "stored", "bare"}));
}

TEST_F(PlayLauncherTest, AStoredAddressBuildsNothingAndWaitsForTheCheck) {
    OneShotEvent release;
    recorder->holdValidation = &release;
    // The launcher outlives its launch, as the app's does.
    PlayLauncher launcher = recorder->launcher();
    auto launching = launcher.launch(&page, channelOf("stored"), {}, std::nullopt);
    // Lets the launch run as far as it can. Without this the empty list would prove nothing about
    // the waiting.
    PlaybackHarness::settle();
    EXPECT_TRUE(recorder->pushes.isEmpty()) << "pushed before the TMDB check ended";
    release.fire();
    EXPECT_TRUE(test::waitFor(std::move(launching)));
    EXPECT_EQ(recorder->pushes.size(), 1);
    // An address already on the row needs neither the builder nor the repository.
    EXPECT_EQ(recorder->builderReads, 0);
    EXPECT_EQ(recorder->repositoryReads, 0);
}

TEST_F(PlayLauncherTest, APageClosedMeanwhileGetsNoPushAndNoNotice) {
    // One id would end in a push and the other in a notice, so both endings are tried against a
    // closed page.
    for (const QString& id : {QStringLiteral("stored"), QStringLiteral("bare")}) {
        SCOPED_TRACE(id.toStdString());
        OneShotEvent release;
        recorder->holdValidation = &release;
        auto closing = std::make_unique<QObject>();
        PlayLauncher launcher = recorder->launcher();
        auto launching = launcher.launch(closing.get(), channelOf(id), {}, std::nullopt);
        // The launch has to reach the held check while the page is still alive; only then is the
        // page destroyed and the check released.
        PlaybackHarness::settle();
        closing.reset();
        release.fire();
        EXPECT_FALSE(test::waitFor(std::move(launching)));
    }
    EXPECT_TRUE(recorder->pushes.isEmpty());
    EXPECT_TRUE(recorder->notices.isEmpty());
}

TEST_F(PlayLauncherTest, LaunchWithExtraReadsTheMapsAddressAndChannel) {
    struct Case {
        const char* name;
        QVariantMap map;
        std::optional<QString> address;
        QString validated;
    };
    // With no channel id in the map, the passed channel "bare" is checked. With "xtream" in the
    // map, both the check and the address follow that row, although the channel passed is still
    // "bare".
    const std::vector<Case> cases{
        {"address given",
         {{"streamUrl", "http://given/1"}, {"title", "T"}},
         QStringLiteral("http://given/1"),
         "bare"},
        {"empty address counts as absent", {{"streamUrl", ""}, {"channelId", "bare"}}, std::nullopt, "bare"},
        {"another row's id resolves that row", {{"channelId", "xtream"}}, xtreamAddress(), "xtream"},
        {"same id resolves the channel", {{"channelId", "bare"}}, std::nullopt, "bare"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder->pushes.clear();
        // Cleared for each case here, so that exactly one check per launch is expected.
        recorder->validated.clear();
        recorder->notices.clear();
        const bool pushed =
            test::waitFor(recorder->launcher().launchWithExtra(&page, channelOf("bare"), c.map));
        EXPECT_EQ(pushed, c.address.has_value());
        EXPECT_EQ(recorder->validated, QStringList{c.validated});
        if (!c.address) {
            EXPECT_EQ(recorder->notices.size(), 1);
            continue;
        }
        ASSERT_EQ(recorder->pushes.size(), 1);
        // The whole map is compared, so an added key fails as well as a changed one. In the
        // "xtream" case the expected map holds just the channel id and the address: no title is
        // filled in.
        QVariantMap expected = c.map;
        expected.insert("streamUrl", *c.address);
        EXPECT_EQ(recorder->pushes.first().second, expected) << "title and channel id stay as given";
    }
}

TEST_F(PlayLauncherTest, ResolveUrlsKeepsPositionsAndReadsItsServicesOnce) {
    // An empty list yields an empty result. The counters below also cover this call, so it must
    // not ask for any service itself.
    EXPECT_TRUE(test::waitFor(recorder->launcher().resolveUrls({})).isEmpty());

    QList<Channel> channels;
    QList<std::optional<QString>> expected;
    // Even positions are Xtream rows and odd ones stored rows, except 4, which has no address. A
    // gap in the middle would shift the later entries if failures were dropped instead of kept as
    // empty results.
    for (int i = 0; i < 10; ++i) {
        if (i == 4) {
            channels.append(channelOf("bare"));
            expected.append(std::nullopt);
        } else if (i % 2 == 0) {
            channels.append(channelOf("xtream"));
            expected.append(xtreamAddress());
        } else {
            channels.append(channelOf("stored"));
            expected.append(QStringLiteral("http://cdn.example/stored.mp4"));
        }
    }
    EXPECT_EQ(test::waitFor(recorder->launcher().resolveUrls(channels)), expected);
    // One request serves all ten channels, four of which need a built address.
    EXPECT_EQ(recorder->repositoryReads, 1);
    EXPECT_EQ(recorder->builderReads, 1);
    EXPECT_EQ(recorder->profileReads, 1);
}

TEST_F(PlayLauncherTest, ResolveByChannelIdReadsTheRow) {
    const PlayLauncher launcher = recorder->launcher();
    // Each lookup runs on a temporary copy, which lives until the end of the full expression and
    // so outlasts the wait.
    EXPECT_EQ(test::waitFor(PlayLauncher(launcher).resolveByChannelId("stored")),
              QStringLiteral("http://cdn.example/stored.mp4"));
    EXPECT_EQ(test::waitFor(PlayLauncher(launcher).resolveByChannelId("xtream")), xtreamAddress());
    EXPECT_EQ(test::waitFor(PlayLauncher(launcher).resolveByChannelId("bare")), std::nullopt);
    // An unknown id gives the same empty result as a row without an address, so a caller cannot
    // tell the two apart.
    EXPECT_EQ(test::waitFor(PlayLauncher(launcher).resolveByChannelId("missing")), std::nullopt);
}

}  // namespace
}  // namespace tavix::test
