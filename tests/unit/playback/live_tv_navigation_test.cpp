// Opening a live station: the copy choice, the remembered pair, the hidden
// filter, the zapping list and the live launch map, over a real catalogue
// file and real preferences.

#include <gtest/gtest.h>

#include "core/playback/live_tv_navigation.h"
#include "core/router/route_channels.h"
#include "data/local/channel_from_local.h"
#include "playback_harness.h"
#include "providers/database_providers.h"
#include "providers/playback_providers.h"
#include "wait_for.h"

namespace tavix::test {
namespace {

// Runs live openings through LiveTvNavigation, with recorders standing in for the quality sheet,
// the router, the live state and the snack bar. A test stores copies with station(), turns one
// into the tapped channel with tile(), presets pick, hidden or closePageOnSheet, waits for the
// coroutine, then reads what was recorded. Every call of navigation() builds a new object, so a
// pair remembered between two openings has to come from the preferences. SetUp makes the container
// first because navigation() dereferences it.
class LiveTvNavigationTest : public ::testing::Test {
protected:
    void SetUp() override {
        a = h.addSource(QStringLiteral("Alpha"));
        b = h.addSource(QStringLiteral("Beta"));
        h.makeContainer();
    }

    // The replaced callbacks capture the fixture, so the returned object must not outlive the
    // test. Changing pick, hidden or closePageOnSheet later still takes effect, since they are
    // read when a callback runs.
    LiveTvNavigation navigation() {
        LiveTvNavigation::Dependencies deps = liveTvNavigationDependencies(*h.container);
        // Copied out before the member is overwritten, so the counting wrapper can still reach the
        // real repository.
        auto repository = deps.repository;
        deps.repository = [this, repository] {
            ++catalogueReads;
            return repository();
        };
        deps.hiddenChannelIds = [this]() -> QCoro::Task<QSet<QString>> { co_return hidden; };
        // Records what was offered, then plays the user's part. With closePageOnSheet the page is
        // destroyed while the opening is still waiting for an answer. A negative pick is a
        // dismissal; otherwise it indexes the offered copies and must be in range, as at() does no
        // fallback.
        deps.showLiveQualityPicker =
            [this](std::optional<QString> quality, std::optional<QString> source,
                   QList<QualityVariant> copies) -> QCoro::Task<std::optional<QualityVariant>> {
            sheets.append({quality, source, copies});
            if (closePageOnSheet)
                page.reset();
            if (pick < 0)
                co_return std::nullopt;
            co_return copies.at(pick);
        };
        deps.replaceLiveState = [this](LiveTvState state) { states.append(state); };
        deps.push = [this](const QString& address, const QVariant& extra) {
            pushes.append({address, extra.toMap()});
        };
        // The check answers false throughout, and openings are still expected to push.
        deps.launcher.ensureTmdbValidated = [](QString) -> QCoro::Task<bool> { co_return false; };
        // Must follow the assignment of deps.push, so that a push from the navigation or from its
        // launcher lands in the same list.
        deps.launcher.push = deps.push;
        deps.launcher.showSnackBar = [this](SnackBarMessage) { ++notices; };
        return LiveTvNavigation(deps);
    }

    LocalChannel station(const QString& id, const QString& source, const QString& quality, qint64 order,
                         const QString& url = QString()) {
        LocalChannel row = PlaybackHarness::row(id, source, QStringLiteral("live"), QStringLiteral("Storm"));
        // The shared group key makes all these rows copies of one station, and it ends the
        // preference name live_quality_storm that the tests read and write.
        row.liveGroupKey = QStringLiteral("storm");
        row.quality = quality;
        row.sourceOrder = order;
        if (!url.isEmpty())
            row.streamUrl = url;
        return h.addRow(row);
    }

    // The tile the user taps: a copy of the station shown under its own name
    // and guide, with the number of copies the catalogue counted.
    Channel tile(const LocalChannel& row, qint64 copies = 2) {
        Channel::Changes changes;
        changes.name = QStringLiteral("Storm TV");
        // The count is set by hand and may differ from the rows stored, which lets a test tell
        // whether the channel's count or the catalogue decided.
        changes.qualityVariantCount = copies;
        // An empty guide is still a guide: its presence on the resolved channel shows that it was
        // carried over from the tile.
        changes.epg = ChannelEpg(std::nullopt, {});
        return channelFromLocal(row).copyWith(changes);
    }

    struct Sheet {
        std::optional<QString> quality;
        std::optional<QString> source;
        QList<QualityVariant> copies;
    };

    PlaybackHarness h;
    QString a;
    QString b;
    std::unique_ptr<QObject> page = std::make_unique<QObject>();
    int catalogueReads = 0;
    QSet<QString> hidden;
    int pick = -1;
    bool closePageOnSheet = false;
    QList<Sheet> sheets;
    QList<LiveTvState> states;
    QList<QPair<QString, QVariantMap>> pushes;
    int notices = 0;
};

TEST_F(LiveTvNavigationTest, ASingleCopyOrNoSourceOpensAtOnce) {
    const LocalChannel one = station("one", a, "HD", 1, "http://one");
    // A second copy is really stored, yet the tile below claims one. Opening at once therefore
    // shows that the count on the channel is enough to skip the lookup.
    station("two", b, "FHD", 2, "http://two");
    struct Case {
        const char* name;
        Channel channel;
        std::optional<QString> category;
    };
    // Claims three copies, but without a source or a category it must still open directly.
    const Channel sourceless(QStringLiteral("free"), QString(), QStringLiteral("Free"),
                             QStringLiteral("http://free"), QStringLiteral("live"),
                             QDateTime::fromSecsSinceEpoch(0), Channel::Details{.qualityVariantCount = 3});
    const std::vector<Case> cases{{"one copy", tile(one, 1), std::nullopt},
                                  {"no category and no source", sourceless, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pushes.clear();
        test::waitFor(
            navigation().navigate(page.get(), c.channel, std::nullopt, QStringLiteral("T"), c.category));
        ASSERT_EQ(pushes.size(), 1);
        EXPECT_EQ(pushes.first().second.value("streamUrl").toString(), c.channel.streamUrl());
        EXPECT_EQ(pushes.first().second.value("isLive").toBool(), true);
    }
    // The counter is not reset between the cases, so zero covers both.
    EXPECT_EQ(catalogueReads, 0) << "no catalogue query";
    EXPECT_TRUE(sheets.isEmpty());
}

TEST_F(LiveTvNavigationTest, ThePickIsRememberedAndPlayedWithItsZappingList) {
    const LocalChannel hd = station("hd", a, "HD", 1, "http://hd");
    station("fhd", b, "FHD", 2, "http://fhd");
    const Channel tapped = tile(hd);
    const Channel before(QStringLiteral("before"), a, QStringLiteral("Before"), QString(),
                         QStringLiteral("live"), QDateTime::fromSecsSinceEpoch(0));
    const QList<Channel> list{before, tapped};

    // Index 1 is the FHD copy from the second source, as the copies are offered in source order 1,
    // 2.
    pick = 1;
    test::waitFor(navigation().navigate(page.get(), tapped, list, QStringLiteral("Live"), std::nullopt));
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_FALSE(sheets.first().quality);
    ASSERT_EQ(sheets.first().copies.size(), 2);
    EXPECT_EQ(sheets.first().copies.at(1).sourceName, QStringLiteral("Beta"));
    // The pair is stored as quality, a bar, then the source id.
    EXPECT_EQ(h.preference(QStringLiteral("live_quality_storm")), QStringLiteral("FHD|") + b);

    ASSERT_EQ(states.size(), 1);
    ASSERT_EQ(states.first().channels.size(), 2);
    EXPECT_EQ(states.first().channels.at(0).id(), QStringLiteral("before"));
    // The picked copy takes the tapped channel's place, so [before, hd] becomes [before, fhd] and
    // the index stays 1. Id, source and address come from the copy, while the name and guide stay
    // those of the tile; the stored row is called just "Storm".
    const Channel& resolved = states.first().channels.at(1);
    EXPECT_EQ(resolved.id(), QStringLiteral("fhd"));
    EXPECT_EQ(resolved.sourceId(), b);
    EXPECT_EQ(resolved.streamUrl(), QStringLiteral("http://fhd"));
    EXPECT_EQ(resolved.name(), QStringLiteral("Storm TV"));
    EXPECT_TRUE(resolved.epg());
    EXPECT_EQ(states.first().currentIndex, 1);

    ASSERT_EQ(pushes.size(), 1);
    EXPECT_EQ(pushes.first().first, QStringLiteral("/player"));
    const QVariantMap map = pushes.first().second;
    EXPECT_EQ(map.value("streamUrl").toString(), QStringLiteral("http://fhd"));
    EXPECT_EQ(map.value("title").toString(), QStringLiteral("Live"));
    EXPECT_EQ(map.value("channelId").toString(), QStringLiteral("fhd"));
    EXPECT_EQ(map.value("isLive").toBool(), true);
    EXPECT_EQ(map.value("liveInitialIndex").toInt(), 1);
    EXPECT_EQ(map.value("liveChannels").value<RouteChannels>().channels.size(), 2);

    // The next opening plays the remembered copy without the sheet.
    test::waitFor(navigation().navigate(page.get(), tapped, list, QStringLiteral("Live"), std::nullopt));
    // Still one sheet in total, although pick would have answered a second one.
    EXPECT_EQ(sheets.size(), 1);
    ASSERT_EQ(pushes.size(), 2);
    EXPECT_EQ(pushes.last().second.value("channelId").toString(), QStringLiteral("fhd"));
}

TEST_F(LiveTvNavigationTest, RememberedPairsAndTheSheet) {
    const LocalChannel hd = station("hd", a, "HD", 1);
    station("fhd-a", a, "FHD", 2);
    station("fhd-b", b, "FHD", 3);
    struct Case {
        const char* name;
        QString stored;
        bool force;
        bool sheet;
        QString played;
    };
    // The three copies are hd, fhd-a and fhd-b, in that order. "FHD" alone matches two and takes
    // the earlier, fhd-a. "FHD|gone" matches none, and the sheet opens instead of settling for
    // another FHD copy.
    const std::vector<Case> cases{
        {"remembered pair", "FHD|" + b, false, false, "fhd-b"},
        {"remembered without a source: first of that quality", "FHD", false, false, "fhd-a"},
        {"source that no longer holds it: the sheet, no fallback", "FHD|gone", false, true, "hd"},
        {"forced open with the remembered copy marked", "FHD|" + b, true, true, "hd"},
    };
    // The sheet would answer with hd, which no remembered pair names, so the played id also tells
    // which way the copy was chosen.
    pick = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheets.clear();
        h.setPreference(QStringLiteral("live_quality_storm"), c.stored);
        const auto resolved = test::waitFor(
            navigation().resolveLiveQualityChannel(page.get(), std::nullopt, tile(hd, 3), c.force));
        ASSERT_TRUE(resolved);
        EXPECT_EQ(resolved->id(), c.played);
        ASSERT_EQ(sheets.size(), c.sheet ? 1 : 0);
        if (c.sheet) {
            // Cuts the quality out of the stored text: in "FHD|gone" the bar is at 3, leaving
            // "FHD". The sheet gets this quality even when the source part matches nothing.
            const int bar = int(c.stored.indexOf('|'));
            EXPECT_EQ(sheets.first().quality, bar < 0 ? c.stored : c.stored.left(bar));
            EXPECT_EQ(sheets.first().copies.size(), 3);
        }
    }
}

TEST_F(LiveTvNavigationTest, DismissalOrAClosedPageOpensNothing) {
    const LocalChannel hd = station("hd", a, "HD", 1);
    station("fhd", b, "FHD", 2);
    pick = -1;
    test::waitFor(
        navigation().navigate(page.get(), tile(hd), QList<Channel>{tile(hd)}, std::nullopt, std::nullopt));
    EXPECT_EQ(sheets.size(), 1);
    // A dismissed sheet must leave no remembered pair behind.
    EXPECT_FALSE(h.preference(QStringLiteral("live_quality_storm")));

    pick = 0;
    // This time a copy is picked, but the page is gone by the time the answer arrives. The page is
    // alive when navigate() is called, so the loss has to be noticed after the wait.
    closePageOnSheet = true;
    test::waitFor(
        navigation().navigate(page.get(), tile(hd), QList<Channel>{tile(hd)}, std::nullopt, std::nullopt));
    EXPECT_TRUE(pushes.isEmpty());
    EXPECT_TRUE(states.isEmpty());
    // Neither the dismissal nor the closed page is reported to the user.
    EXPECT_EQ(notices, 0);
}

TEST_F(LiveTvNavigationTest, TheHiddenFilterNeverEmptiesTheList) {
    const LocalChannel hd = station("hd", a, "HD", 1);
    station("fhd", b, "FHD", 2);
    station("sd", b, "SD", 3);
    pick = 0;
    // One of three copies is hidden, so two are offered.
    hidden = {QStringLiteral("sd")};
    test::waitFor(navigation().resolveLiveQualityChannel(page.get(), std::nullopt, tile(hd, 3)));
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets.last().copies.size(), 2);

    hidden = {QStringLiteral("hd"), QStringLiteral("fhd"), QStringLiteral("sd")};
    h.setPreference(QStringLiteral("live_quality_storm"), QString());
    // Forced, so that the sheet opens whatever pair is remembered. Filtering would leave 0 of 3
    // copies here, and the full list is offered instead.
    test::waitFor(navigation().resolveLiveQualityChannel(page.get(), std::nullopt, tile(hd, 3), true));
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_EQ(sheets.last().copies.size(), 3) << "all hidden: all offered";
}

TEST_F(LiveTvNavigationTest, AZappingListWithoutTheChannelStartsAtZero) {
    const LocalChannel hd = station("hd", a, "HD", 1, "http://hd");
    const Channel other(QStringLiteral("x"), a, QStringLiteral("X"), QString(), QStringLiteral("live"),
                        QDateTime::fromSecsSinceEpoch(0));
    const Channel other2(QStringLiteral("y"), a, QStringLiteral("Y"), QString(), QStringLiteral("live"),
                         QDateTime::fromSecsSinceEpoch(0));
    // The tile claims one copy, so no sheet opens and the list is used as given.
    test::waitFor(navigation().navigate(page.get(), tile(hd, 1), QList<Channel>{other, other2}, std::nullopt,
                                        std::nullopt));
    ASSERT_EQ(states.size(), 1);
    // The tapped channel is in neither position, and a failed search must not reach the player as
    // a negative index. The address played is still that of the tapped channel, not of the entry
    // at 0.
    EXPECT_EQ(states.first().currentIndex, 0);
    ASSERT_EQ(pushes.size(), 1);
    EXPECT_EQ(pushes.first().second.value("liveInitialIndex").toInt(), 0);
    EXPECT_EQ(pushes.first().second.value("streamUrl").toString(), QStringLiteral("http://hd"));
}

TEST_F(LiveTvNavigationTest, WithACategoryOnlyThatCategorysCopiesCount) {
    const LocalChannel hd = station("hd", a, "HD", 1);
    station("fhd", b, "FHD", 2);
    // No row is linked to this category: one copy or none plays the channel unchanged.
    const auto resolved = test::waitFor(
        navigation().resolveLiveQualityChannel(page.get(), QStringLiteral("no-such-category"), tile(hd)));
    // The tile claims two copies and two are stored, so the category alone keeps the sheet closed.
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->id(), QStringLiteral("hd"));
    EXPECT_TRUE(sheets.isEmpty());
}

}  // namespace
}  // namespace tavix::test
