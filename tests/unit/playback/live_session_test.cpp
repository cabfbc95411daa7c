// A live playback with a channel list against the stand-in backend (stream
// arbitration), a panel on 127.0.0.1 that builds the Xtream addresses, a
// real catalogue file, a fake engine and virtual time.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QPointer>

#include "core/player/player_session.h"
#include "data/local/channel_from_local.h"
#include "data/local/repositories/local_channel_repository.h"
#include "fakes/player/fake_player_engine.h"
#include "l10n/translations.h"
#include "playback_harness.h"
#include "providers/database_providers.h"
#include "providers/live_tv_providers.h"
#include "providers/player_session_providers.h"
#include "wait_for.h"

namespace tavix::test {
namespace {

using fakes::FakePlayerEngine;

// A live page over the harness's container, with the engine, the route pop
// and the notices recorded, and the credentials lookups counted.
class LivePageBench {
public:
    explicit LivePageBench(PlaybackHarness& harness) : h(harness) {}

    PlayerSession& open(const QList<Channel>& channels, qint64 index) {
        QVariantMap map{{"streamUrl", channels.at(index).streamUrl()},
                        {"title", channels.at(index).name()},
                        {"channelId", channels.at(index).id()},
                        {"isLive", true},
                        {"liveChannels", QVariant::fromValue(RouteChannels{channels})},
                        {"liveInitialIndex", index}};
        auto launch = PlayerLaunch::fromExtra(map);
        EXPECT_TRUE(launch.has_value());
        auto deps = playerSessionDependencies(*h.container);
        deps.createPlayer = [this] {
            auto made = std::make_unique<FakePlayerEngine>();
            engine = made.get();
            return made;
        };
        deps.popRoute = [this] { ++pops; };
        deps.showNotice = [this](SnackBarMessage message) { notices << message.text; };
        deps.setFullScreen = [](bool) -> QCoro::Task<void> { co_return; };
        auto credentials = deps.credentials;
        deps.credentials = [this, credentials](QString sourceId) {
            credentialLookups << sourceId;
            return credentials(std::move(sourceId));
        };
        session = std::make_unique<PlayerSession>(*launch, std::move(deps));
        session->start();
        return *session;
    }

    bool waitForOpen(int count = 1) {
        return PlaybackHarness::settleUntil([&] { return engine && engine->opens().size() >= count; });
    }

    PlaybackHarness& h;
    std::unique_ptr<PlayerSession> session;
    QPointer<FakePlayerEngine> engine;
    int pops = 0;
    QStringList notices;
    QStringList credentialLookups;
};

// Two panels; source A holds five live channels stored without an address
// (Xtream rows), source B a copy of the first one under the same station.
class LiveSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        installTranslations(QStringLiteral("en"));
        panelA = startPanel(QStringLiteral("A"), 5, 0);
        panelB = startPanel(QStringLiteral("B"), 5, 0);
        sourceA = h.addSource(QStringLiteral("A"), panelA.get());
        sourceB = h.addSource(QStringLiteral("B"), panelB.get());
        h.makeContainer();
        for (int i = 1; i <= 5; ++i) {
            LocalChannel row = PlaybackHarness::row(QStringLiteral("a%1").arg(i), sourceA, "live",
                                                    QStringLiteral("Station %1").arg(i));
            row.xtreamId = 100 + i;
            row.liveGroupKey = QStringLiteral("station-%1").arg(i);
            row.sourceOrder = i;
            h.addRow(row);
        }
        LocalChannel copy = PlaybackHarness::row(QStringLiteral("b1"), sourceB, "live", "Station One B");
        copy.xtreamId = 201;
        copy.liveGroupKey = QStringLiteral("station-1");
        h.addRow(copy);
    }

    // Work a page left running (the stop of its registration) ends before
    // the backend and the container go.
    void TearDown() override { PlaybackHarness::settle(); }

    Channel channelOf(const QString& id) {
        auto row = test::waitFor(h.container->read(localChannelRepositoryProvider)->findById(id));
        return channelFromLocal(*row);
    }
    QList<Channel> liveList() {
        QList<Channel> list;
        for (int i = 1; i <= 5; ++i)
            list << channelOf(QStringLiteral("a%1").arg(i));
        return list;
    }
    static QString addressOn(const fakes::FakeXtreamPanel& panel, const QString& user, int streamId) {
        return panel.host() + QStringLiteral("/live/user-%1/secret-%1/%2.ts").arg(user).arg(streamId);
    }
    QList<QJsonObject> startBodies() const { return h.bodies(QStringLiteral("/streams/start")); }

    PlaybackHarness h;
    std::unique_ptr<fakes::FakeXtreamPanel> panelA;
    std::unique_ptr<fakes::FakeXtreamPanel> panelB;
    QString sourceA;
    QString sourceB;
};

TEST_F(LiveSessionTest, StartResolvesTheEmptyStoredAddressAndRegistersTheChannel) {
    const QList<Channel> list = liveList();
    ASSERT_TRUE(list.at(2).streamUrl().isEmpty()) << "an Xtream row stores no address";
    LivePageBench bench(h);
    PlayerSession& session = bench.open(list, 2);
    ASSERT_TRUE(bench.waitForOpen());
    EXPECT_EQ(bench.engine->opens().first().url, addressOn(*panelA, "A", 103));
    EXPECT_EQ(session.activeStreamUrl(), addressOn(*panelA, "A", 103));
    ASSERT_EQ(startBodies().size(), 1);
    EXPECT_EQ(startBodies().first().value(QStringLiteral("channel_id")).toString(), QStringLiteral("a3"));
    EXPECT_EQ(bench.pops, 0);
    EXPECT_EQ(session.trackPreferenceScope(), std::optional<QString>(QStringLiteral("a3")));
}

TEST_F(LiveSessionTest, StartWithoutAPlayableAddressLeavesAtOnce) {
    h.addRow(PlaybackHarness::row(QStringLiteral("bare"), sourceA, "live", "Bare"));
    LivePageBench bench(h);
    bench.open({channelOf(QStringLiteral("bare")), channelOf(QStringLiteral("a1"))}, 0);
    ASSERT_TRUE(PlaybackHarness::settleUntil([&] { return bench.pops == 1; }));
    EXPECT_TRUE(bench.engine->opens().isEmpty());
}

TEST_F(LiveSessionTest, RefusedStartShowsTheBlockedDialogThenLeaves) {
    h.streams.setAccountLimit(1);
    h.streams.addRegistration({.accountId = h.accountId,
                               .deviceId = QStringLiteral("tv-1"),
                               .profileId = h.profileId,
                               .deviceName = QStringLiteral("Living room"),
                               .channelId = QStringLiteral("x"),
                               .sourceId = sourceA});
    LivePageBench bench(h);
    PlayerSession& session = bench.open(liveList(), 0);
    ASSERT_TRUE(
        PlaybackHarness::settleUntil([&] { return session.dialog() == PlayerSession::Dialog::Blocked; }));
    session.answerDialog(true);
    ASSERT_TRUE(PlaybackHarness::settleUntil([&] { return bench.pops == 1; }));
    EXPECT_TRUE(bench.engine->opens().isEmpty());
}

TEST_F(LiveSessionTest, BackendMoveToAnotherSourceKeepsTheNameAndPlaysTheCopy) {
    h.streams.setSourceLimit(sourceA, 1);
    h.streams.addRegistration({.accountId = h.accountId,
                               .deviceId = QStringLiteral("tv-1"),
                               .profileId = h.profileId,
                               .deviceName = QStringLiteral("Living room"),
                               .channelId = QStringLiteral("x"),
                               .sourceId = sourceA});
    LivePageBench bench(h);
    PlayerSession& session = bench.open(liveList(), 0);
    ASSERT_TRUE(bench.waitForOpen());
    EXPECT_EQ(bench.engine->opens().first().url, addressOn(*panelB, "B", 201));
    EXPECT_EQ(session.currentChannelId(), std::optional<QString>(QStringLiteral("b1")));
    EXPECT_EQ(session.trackPreferenceScope(), std::optional<QString>(QStringLiteral("b1")));
    EXPECT_EQ(session.liveChannels().first().name(), QStringLiteral("Station 1"));
    EXPECT_EQ(session.liveChannels().first().sourceId(), sourceB);
    const QJsonObject start = startBodies().first();
    const QJsonArray offered = start.value(QStringLiteral("alternatives")).toArray();
    ASSERT_EQ(offered.size(), 1);
    EXPECT_EQ(offered.first().toObject().value(QStringLiteral("channel_id")).toString(),
              QStringLiteral("b1"));
    EXPECT_EQ(bench.credentialLookups.count(sourceA), 1);
}

}  // namespace
}  // namespace tavix::test
