// The guide's rules around the grid: which category is shown and through
// which page holder, the live favourites list, the sidebar's keys and
// centring, the preview banner's facts and the 45 s refresh throttle with
// its network kick.

#include <gtest/gtest.h>

#include <QLocale>
#include <Qt>
#include <memory>

#include "core/guide/guide_banner_facts.h"
#include "core/guide/guide_channel_source.h"
#include "core/guide/guide_refresh.h"
#include "core/guide/guide_sidebar_rules.h"
#include "fakes/time/manual_clock.h"
#include "message_capture.h"

namespace tavix {
namespace guide_rules_test {

// No time spec is given, so these are system local times. The banner's expected texts, such as
// "14:00 - 14:20", therefore hold in whatever zone the tests run.
QDateTime local(int hour, int minute) {
    return QDateTime(QDate(2026, 3, 2), QTime(hour, minute));
}

// A missing position means a favourite without a place in the order, which is different from
// position 0. The type can be overridden so that a list can hold a channel that is not live.
Channel live(const QString& id, std::optional<qint64> position = std::nullopt, const QString& type = "live",
             std::optional<ChannelEpg> epg = std::nullopt) {
    Channel::Details details;
    details.favoritePosition = position;
    details.epg = std::move(epg);
    details.logoUrl = QStringLiteral("http://logo/") + id;
    return Channel(id, QStringLiteral("src"), QStringLiteral("Name ") + id, QStringLiteral("http://s/") + id,
                   type, local(0, 0), details);
}

// Leaving out the members keeps the optional empty, which marks a plain category; a given list may
// still hold just one id, and that case is tested separately.
CategoryWithChannels category(const QString& id, std::optional<QStringList> members = std::nullopt) {
    CategoryWithChannels c;
    c.id = id;
    c.name = id;
    c.type = QStringLiteral("live");
    c.memberCategoryIds = std::move(members);
    return c;
}

QStringList ids(const QList<Channel>& channels) {
    QStringList out;
    for (const Channel& c : channels)
        out << c.id();
    return out;
}

EpgProgram programme(const QString& id, const QDateTime& start, const QDateTime& end,
                     std::optional<QString> description = std::nullopt) {
    EpgProgram::Fields fields;
    fields.id = id;
    fields.title = QStringLiteral("Title ") + id;
    fields.startTime = start;
    fields.endTime = end;
    fields.description = std::move(description);
    return EpgProgram(fields);
}

// An id that is empty or not in the list resolves to the first category. With no categories at all
// the result is an empty string, while the favourites id is returned unchanged even then.
TEST(GuideCategory, StaleOrMissingIdsFallBackButFavouritesStay) {
    const QList<CategoryWithChannels> list{category("a"), category("b")};
    EXPECT_EQ(resolveGuideCategory(list, QString()), "a");
    EXPECT_EQ(resolveGuideCategory(list, "gone"), "a");
    EXPECT_EQ(resolveGuideCategory(list, "b"), "b");
    EXPECT_EQ(resolveGuideCategory(list, kLiveFavoritesId), kLiveFavoritesId);
    EXPECT_EQ(resolveGuideCategory({}, kLiveFavoritesId), kLiveFavoritesId);
    EXPECT_EQ(resolveGuideCategory({}, "a"), QString());
}

TEST(GuideCategory, MergeKeyAndLiveCategoryIdPerKind) {
    // The four kinds differ in their member lists: none, two, the same two reversed, and one. The
    // ids "9" and "10" are chosen because sorting them as numbers would give "9,10", whereas as
    // strings "10" comes first, since '1' sorts before '9'.
    const QList<CategoryWithChannels> list{category("plain"), category("merged:x", QStringList{"9", "10"}),
                                           category("merged:y", QStringList{"10", "9"}),
                                           category("single", QStringList{"7"})};
    const GuideChannelSource plain = guideChannelSourceOf(list, "plain");
    EXPECT_FALSE(plain.merged);
    EXPECT_EQ(plain.liveCategoryId, QString("plain"));
    EXPECT_TRUE(plain.mergeKey.isEmpty());

    // Either order of the members gives one key, sorted code unit by code unit.
    EXPECT_EQ(guideChannelSourceOf(list, "merged:x").mergeKey, "10,9");
    EXPECT_EQ(guideChannelSourceOf(list, "merged:y").mergeKey, "10,9");
    // A merged source stands for several categories, so it is identified by its merge key and
    // carries no single live category id.
    EXPECT_FALSE(guideChannelSourceOf(list, "merged:x").liveCategoryId);

    // One member is a plain category.
    const GuideChannelSource single = guideChannelSourceOf(list, "single");
    EXPECT_FALSE(single.merged);
    EXPECT_EQ(single.liveCategoryId, QString("single"));

    const GuideChannelSource favorites = guideChannelSourceOf(list, kLiveFavoritesId);
    EXPECT_TRUE(favorites.favorites);
    // Favourites are not looked up in the category list, so both the category and the live
    // category id stay unset and the flag alone tells the kind.
    EXPECT_FALSE(favorites.category);
    EXPECT_FALSE(favorites.liveCategoryId);
}

TEST(GuideFavorites, OrderWithShadowedAndDuplicateIds) {
    // The film has position 0 and would lead the result if the type were not checked. The second
    // "dup" with position 1 repeats an id inside the legacy list; the virtual list below repeats
    // it once more with position 0.
    const QList<Channel> legacy{live("l1", 3),  live("shadowed", 0),      live("dup", 5),
                                live("dup", 1), live("film", 0, "movie"), live("nopos-a")};
    const QList<Channel> virtuals{live("v1", 2), live("shadowed", 4), live("dup", 0), live("nopos-b")};
    // The third argument names the ids whose legacy entry gives way to the virtual one. What
    // remains sorts by position as v1 (2), l1 (3), shadowed (4), dup (5), and then the two without
    // a position, legacy before virtual.
    const QList<Channel> built = buildLiveFavorites(legacy, virtuals, {QStringLiteral("shadowed")});
    // The shadowed legacy one appears once, from the virtual side at its
    // position; the first "dup" (legacy, position 5) wins; positionless last.
    EXPECT_EQ(ids(built), (QStringList{"v1", "l1", "shadowed", "dup", "nopos-a", "nopos-b"}));
    // The position shows which "dup" survived: duplicates are dropped before sorting, by first
    // appearance and not by lowest position. Otherwise 0 or 1 would have won and moved it to the
    // front.
    EXPECT_EQ(*built[3].favoritePosition(), 5);
    EXPECT_TRUE(buildLiveFavorites({}, {}, {}).isEmpty());
}

TEST(GuideSidebar, ItemsAndKeys) {
    const QList<CategoryWithChannels> list{category("A"), category("B")};
    // Favourites take index 0 of the sidebar, so a category sits one below its place in the list:
    // "B" is at 1 in the list and at 2 here. An unknown id maps to 0, the same index as
    // favourites.
    EXPECT_EQ(GuideSidebarRules::idAtIndex(list, 0), kLiveFavoritesId);
    EXPECT_EQ(GuideSidebarRules::idAtIndex(list, 2), "B");
    EXPECT_EQ(GuideSidebarRules::indexOfId(list, "B"), 2);
    EXPECT_EQ(GuideSidebarRules::indexOfId(list, kLiveFavoritesId), 0);
    EXPECT_EQ(GuideSidebarRules::indexOfId(list, "unknown"), 0);

    using A = GuideSidebarRules::Action;
    struct Case {
        int key;
        int index;
        bool hasMoveLeft;
        A action;
        bool handled;
    };
    // At the top and bottom, Up and Down do nothing yet count as handled, so the key is consumed.
    // Left without a target to move to is reported as unhandled, which leaves it to the caller; an
    // unrelated key is treated the same way.
    const Case cases[] = {
        {Qt::Key_Up, 0, true, A::None, true},          {Qt::Key_Up, 1, true, A::FocusPrevious, true},
        {Qt::Key_Down, 2, true, A::None, true},        {Qt::Key_Down, 1, true, A::FocusNext, true},
        {Qt::Key_Left, 1, true, A::MoveLeft, true},    {Qt::Key_Left, 1, false, A::None, false},
        {Qt::Key_Right, 0, false, A::MoveRight, true}, {Qt::Key_Select, 2, false, A::Select, true},
        {Qt::Key_Return, 2, false, A::Select, true},   {Qt::Key_A, 1, true, A::None, false},
    };
    for (const Case& c : cases) {
        // The count passed is the number of categories, 2, without the favourites item. Index 2 is
        // thus the last valid one, which is why Down does nothing there but still moves on from
        // index 1.
        const auto result = GuideSidebarRules::keyDown(c.key, c.index, int(list.size()), c.hasMoveLeft);
        EXPECT_EQ(result.action, c.action) << c.key << " at " << c.index;
        EXPECT_EQ(result.handled, c.handled) << c.key << " at " << c.index;
    }
}

TEST(GuideSidebar, CentredOffsets) {
    // Grid rows of 64 px in a 640 px view over 100 rows (max 5760).
    EXPECT_DOUBLE_EQ(centredScrollOffset(0, 64, 640, 5760), 0);
    // Row top 1280, less half the view (320), plus half a row (32), gives 992. By the same sum row
    // 0 would land at -288 and row 99 at 6048, so they are clamped to 0 and to the maximum, 100 *
    // 64 - 640 = 5760.
    EXPECT_DOUBLE_EQ(centredScrollOffset(20, 64, 640, 5760), 20 * 64 - 320 + 32);
    EXPECT_DOUBLE_EQ(centredScrollOffset(99, 64, 640, 5760), 5760);
    EXPECT_DOUBLE_EQ(centredScrollOffset(3, 48, 480, 0), 0);
}

TEST(GuideBanner, LiveRuleBadgeAndProgress) {
    const QDateTime now = local(14, 10);
    const EpgProgram current = programme("cur", local(14, 0), local(14, 20), QStringLiteral("About it"));
    const EpgProgram past = programme("past", local(13, 0), local(14, 9));
    // The channel's own guide data holds the programme on air. The banner falls back on it when no
    // programme is passed in.
    const Channel channel = live("c", std::nullopt, "live", ChannelEpg(current, {}));

    const auto none = GuideBannerFacts::of(std::nullopt, std::nullopt, now, "en", "Live");
    EXPECT_FALSE(none.hasChannel);

    const auto atLive = GuideBannerFacts::of(channel, std::nullopt, now, "en", "Live");
    EXPECT_TRUE(atLive.live);
    EXPECT_EQ(atLive.badgeText, "LIVE");
    EXPECT_EQ(atLive.programTitle, "Title cur");
    EXPECT_EQ(atLive.timeSpan, "14:00 - 14:20");
    EXPECT_EQ(atLive.description, "About it");
    ASSERT_TRUE(atLive.progress);
    // Ten of the twenty minutes have passed at 14:10.
    EXPECT_DOUBLE_EQ(*atLive.progress, 0.5);

    // A programme that ended a minute ago: its start in the badge, no bar.
    const auto ended = GuideBannerFacts::of(channel, past, now, "en", "Live");
    EXPECT_FALSE(ended.live);
    EXPECT_EQ(ended.badgeText, "13:00");
    EXPECT_EQ(ended.timeSpan, "13:00 - 14:09");
    // The ended programme has no description, and the banner leaves the field empty instead of
    // borrowing "About it" from the channel's current programme.
    EXPECT_TRUE(ended.description.isEmpty());
    EXPECT_FALSE(ended.progress);

    // The given programme on air by the real clock counts as live.
    EXPECT_TRUE(GuideBannerFacts::of(channel, current, now, "en", "Live").live);

    // Without guide data: live, no programme, no progress.
    const auto bare = GuideBannerFacts::of(live("b"), std::nullopt, now, "en", "Live");
    EXPECT_TRUE(bare.live);
    EXPECT_FALSE(bare.hasProgram);
    EXPECT_FALSE(bare.progress);
}

TEST(GuideBanner, LiveWordUpperCasedByTheInterfaceLanguage) {
    const QDateTime now = local(14, 10);
    // Turkish upper-cases the dotted i to İ and the dotless ı to I. Case rules that ignore the
    // language would turn "izle" into "IZLE".
    EXPECT_EQ(GuideBannerFacts::of(live("c"), std::nullopt, now, "tr", "canlı izle").badgeText, "CANLI İZLE");
    EXPECT_EQ(GuideBannerFacts::of(live("c"), std::nullopt, now, "en", "live").badgeText, "LIVE");
}

TEST(GuideRefresh, ThrottleSkipsWithin45Seconds) {
    auto clock = std::make_shared<ManualClock>(local(14, 0));
    GuideRefreshThrottle throttle(clock);
    EXPECT_TRUE(throttle.begin(false));  // never refreshed yet
    clock->advance(std::chrono::seconds(44));
    EXPECT_FALSE(throttle.begin(false));
    EXPECT_TRUE(throttle.begin(true));  // forced runs anyway and restarts the gap
    // This is 88 s after the first refresh but 44 s after the forced one, so the refusal shows
    // that the gap is measured from the forced run.
    clock->advance(std::chrono::seconds(44));
    EXPECT_FALSE(throttle.begin(false));
    clock->advance(std::chrono::seconds(1));
    // Exactly 45 s is enough. The refused call one second earlier did not restart the gap, or this
    // one would be refused too.
    EXPECT_TRUE(throttle.begin(false));
}

Source source(const QString& id, bool active) {
    Source::Fields fields;
    fields.id = id;
    fields.isActive = active;
    return Source(fields);
}

// The unreachable co_return is what makes this a coroutine. Without it the exception would leave
// the call itself; with it, the exception is stored in the task and surfaces when the task is
// awaited, as a failing network call would. The text is taken by value so that the coroutine owns
// its copy.
QCoro::Task<void> failWith(QString text) {
    throw std::runtime_error(text.toStdString());
    co_return;
}

QCoro::Task<void> succeed() {
    co_return;
}

TEST(GuideRefresh, KickCallsEachActiveSourceAndRedactsFailures) {
    QStringList calls;
    // The lambda is an ordinary function that hands back a task, so the call is recorded as soon
    // as it is invoked, whether the task then succeeds or fails.
    const auto refresh = [&](QString sourceId, QString profileId) -> QCoro::Task<void> {
        calls << sourceId + "/" + profileId;
        if (sourceId == "bad")
            return failWith(
                QStringLiteral("guide http://panel/xmltv.php?username=joe&password=secret1 failed"));
        return succeed();
    };
    test::MessageCapture capture;
    // Both a profile and a list of sources are needed; with either one missing, no source is
    // called.
    kickGuideNetworkRefresh(std::nullopt, QList<Source>{source("a", true)}, refresh);
    kickGuideNetworkRefresh(QStringLiteral("p1"), std::nullopt, refresh);
    EXPECT_TRUE(calls.isEmpty());

    kickGuideNetworkRefresh(QStringLiteral("p1"),
                            QList<Source>{source("a", true), source("off", false), source("bad", true)},
                            refresh);
    // The inactive source is skipped and the others are called in list order, with the profile id
    // passed along.
    EXPECT_EQ(calls, (QStringList{"a/p1", "bad/p1"}));
    const QString lines = capture.joined();
    EXPECT_TRUE(lines.contains("tv-guide EPG refresh failed for bad: ")) << lines.toStdString();
    // The failure text carries an address with a password in its query. The log line must name the
    // source that failed without repeating that password.
    EXPECT_FALSE(lines.contains("secret1")) << lines.toStdString();
}

}  // namespace guide_rules_test
}  // namespace tavix
