/*
 * Checks which titles the home hero shows and how the slider model pages through them. The choice
 * of titles, the slide data and the placeholder rule are plain functions, tested by passing in
 * small hand-made channel lists. The model is tested through HeroHarness, which puts it on a
 * manual clock and records what its callbacks open. Time moves only when a test advances that
 * clock, so a six-second step can be checked to the second without waiting.
 */
#include <gtest/gtest.h>
#include <QSignalSpy>

#include "core/home/hero_slider_model.h"
#include "core/home/hero_titles.h"
#include "fakes/time/manual_clock.h"

namespace tavix {
namespace {

// The id is appended to the backdrop address, so two channels never share one by accident. Passing
// nullopt as backdrop and leaving out the poster gives a title without any picture.
Channel heroChannel(const QString& id, const QString& type = QStringLiteral("movie"),
                    std::optional<QString> backdrop = QStringLiteral("http://img/backdrop.jpg"),
                    std::optional<QString> poster = std::nullopt) {
    Channel::Details details;
    details.tmdbBackdropUrl =
        backdrop ? std::optional<QString>(*backdrop + QStringLiteral("?") + id) : std::nullopt;
    details.tmdbPosterUrl = poster;
    return Channel(id, QStringLiteral("s1"), QStringLiteral("Title ") + id, QString(), type,
                   QDateTime::fromMSecsSinceEpoch(0, Qt::UTC), details);
}

// Ids count from 1: prefix "F" with count 3 gives F1, F2, F3.
QList<Channel> heroChannels(int count, const QString& prefix, const QString& type = QStringLiteral("movie")) {
    QList<Channel> channels;
    for (int i = 0; i < count; ++i)
        channels << heroChannel(prefix + QString::number(i + 1), type);
    return channels;
}

QStringList heroIds(const QList<Channel>& channels) {
    QStringList ids;
    for (const Channel& channel : channels)
        ids << channel.id();
    return ids;
}

TEST(HeroTitlesTest, PopularFilmsAndSeriesInTurnThenRecommendationsUpToTen) {
    // Films and series alternate while both last: three pairs make six titles. The series are then
    // used up, so F4 to F7 fill the list to ten and none of the twenty recommendations gets a
    // place.
    const QList<Channel> picked = chooseHeroTitles(heroChannels(12, "F"), heroChannels(3, "S", "series"),
                                                   heroChannels(20, "R"), QStringLiteral("en"));
    EXPECT_EQ(heroIds(picked).join(' '), QStringLiteral("F1 S1 F2 S2 F3 S3 F4 F5 F6 F7"));
}

TEST(HeroTitlesTest, DuplicatesAndTitlesWithoutPicturesAreSkipped) {
    QList<Channel> films{
        heroChannel("F1"), heroChannel("bare", "movie", std::nullopt),
        heroChannel("posterOnly", "movie", std::nullopt, QStringLiteral("http://img/p.jpg"))};
    // F1 is already among the films, so its second appearance here must be dropped while R1 still
    // gets in.
    const QList<Channel> recommendations{heroChannel("F1"), heroChannel("R1")};
    const QList<Channel> picked = chooseHeroTitles(films, {}, recommendations, QStringLiteral("fr"));
    EXPECT_EQ(heroIds(picked).join(' '), QStringLiteral("F1 posterOnly R1"));
    // With no backdrop the poster fills the backdropUrl field. It carries no "?id" ending because
    // heroChannel() adds that to backdrops only.
    EXPECT_EQ(heroSlide(picked[1], QStringLiteral("fr")).value("backdropUrl").toString(),
              QStringLiteral("http://img/p.jpg"));
    EXPECT_TRUE(chooseHeroTitles({}, {}, {}, QStringLiteral("en")).isEmpty());
}

TEST(HeroTitlesTest, PlaceholderOnlyWhileThePopularFilmsFirstLoad) {
    using CL = QList<Channel>;
    EXPECT_TRUE(heroShowsPlaceholder({}, AsyncValue<CL>::loading()));
    EXPECT_FALSE(heroShowsPlaceholder({}, AsyncValue<CL>::data({})));
    EXPECT_FALSE(heroShowsPlaceholder({heroChannel("F1")}, AsyncValue<CL>::loading()));
    // Here the popular films have answered once, with a title that has no picture, and are loading
    // again. The chosen list is empty, yet a reload does not count as a first load.
    EXPECT_FALSE(heroShowsPlaceholder(
        {}, AsyncValue<CL>::data({heroChannel("x", "movie", std::nullopt)}).toLoading()));
}

// A slider on virtual time that notes what it opened.
struct HeroHarness {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    QStringList routes;
    QStringList live;
    std::unique_ptr<HeroSliderModel> slider;

    // Both callbacks capture this, so a harness must not be moved once built. The slider is the
    // last member and is therefore destroyed first, while the lists its callbacks write to still
    // exist.
    explicit HeroHarness(QList<Channel> titles, bool active = true) {
        HeroSliderModel::Dependencies deps;
        deps.clock = clock;
        deps.pushRoute = [this](QString address) { routes << address; };
        deps.openLive = [this](Channel channel, QString title) {
            live << channel.id() + QStringLiteral("|") + title;
        };
        slider = std::make_unique<HeroSliderModel>(std::move(deps), QStringLiteral("en"));
        slider->setActive(active);
        slider->setTitles(std::move(titles), false);
    }
    void seconds(int s) { clock->advance(std::chrono::seconds(s)); }
};

TEST(HeroSliderModelTest, AdvancesEverySixSecondsWhileActiveAndWraps) {
    HeroHarness hero(heroChannels(3, "F"));
    QSignalSpy pages(hero.slider.get(), &HeroSliderModel::pageRequested);
    EXPECT_TRUE(hero.slider->running());
    hero.seconds(5);
    EXPECT_EQ(hero.slider->currentIndex(), 0);
    hero.seconds(1);
    EXPECT_EQ(hero.slider->currentIndex(), 1);
    // Steps fall at 12 and 18 seconds, taking the page from 1 to 2 and back to 0. With the step at
    // 6 seconds that makes three page requests.
    hero.seconds(12);
    EXPECT_EQ(hero.slider->currentIndex(), 0) << "wraps after the last page";
    EXPECT_EQ(pages.count(), 3);
}

TEST(HeroSliderModelTest, LeavingAndComingBackWithinSixSecondsLeavesOneCycle) {
    HeroHarness hero(heroChannels(5, "F"));
    hero.seconds(4);
    // The first step was due at 6 seconds. The slider leaves at 4 and returns at 5, so a leftover
    // timer would fire one second after the return and start a second cycle beside the new one.
    hero.slider->setActive(false);
    EXPECT_FALSE(hero.slider->running());
    hero.seconds(1);
    hero.slider->setActive(true);
    QList<qint64> advancedAt;
    QObject::connect(hero.slider.get(), &HeroSliderModel::currentIndexChanged,
                     [&] { advancedAt << hero.clock->nowMs(); });
    const qint64 back = hero.clock->nowMs();
    hero.seconds(1);
    EXPECT_TRUE(advancedAt.isEmpty()) << "the step scheduled before leaving does nothing";
    // 31 seconds have now passed since the return, so steps are due at 6, 12, 18, 24 and 30: five
    // in all.
    hero.seconds(30);
    ASSERT_EQ(advancedAt.size(), 5);
    for (int i = 0; i < advancedAt.size(); ++i)
        EXPECT_EQ(advancedAt[i] - back, 6000 * (i + 1)) << "never twice within 6 s";
}

TEST(HeroSliderModelTest, StartsWhenTheTabBecomesActiveAndStopsWhenItLeaves) {
    HeroHarness hero(heroChannels(3, "F"), /*active=*/false);
    EXPECT_FALSE(hero.slider->running());
    hero.seconds(20);
    EXPECT_EQ(hero.slider->currentIndex(), 0);
    hero.slider->setActive(true);
    hero.seconds(6);
    EXPECT_EQ(hero.slider->currentIndex(), 1);
    hero.slider->setActive(false);
    hero.seconds(60);
    EXPECT_EQ(hero.slider->currentIndex(), 1);
    // A cycle that merely ignored its steps but kept rescheduling would still have a timer pending
    // here.
    EXPECT_EQ(hero.clock->pendingTimers(), 0);
}

TEST(HeroSliderModelTest, OneTitleStaysOnItsPageAndTitlesArrivingLaterStartTheCycle) {
    HeroHarness single(heroChannels(1, "F"));
    single.seconds(12);
    EXPECT_EQ(single.slider->currentIndex(), 0);
    // A single title counts as running although two periods pass without a page change; only an
    // empty list keeps an active slider from running.
    EXPECT_TRUE(single.slider->running());

    HeroHarness later({});
    EXPECT_FALSE(later.slider->running());
    later.slider->setTitles(heroChannels(2, "F"), false);
    EXPECT_TRUE(later.slider->running());
    later.seconds(6);
    EXPECT_EQ(later.slider->currentIndex(), 1);
    later.slider->setTitles(heroChannels(3, "G"), false);
    EXPECT_EQ(later.slider->currentIndex(), 1) << "a new list keeps the page";
    later.slider->setTitles({}, false);
    EXPECT_FALSE(later.slider->running());
}

TEST(HeroSliderModelTest, FocusCatcherKeyTable) {
    struct Case {
        const char* what;
        int startPage;
        int key;
        bool autoRepeat;
        bool hasMoveLeft;
        bool handled;
        int page;
        int movedLeft;
        int movedDown;
    };
    const QList<Case> cases{
        {"left on the first page goes to the menu", 0, Qt::Key_Left, false, true, true, 0, 1, 0},
        {"left on the first page without a menu", 0, Qt::Key_Left, false, false, true, 0, 0, 0},
        {"left on a later page", 2, Qt::Key_Left, false, true, true, 1, 0, 0},
        {"right", 1, Qt::Key_Right, false, true, true, 2, 0, 0},
        {"right on the last page stays", 3, Qt::Key_Right, false, true, true, 3, 0, 0},
        {"up is consumed", 1, Qt::Key_Up, false, true, true, 1, 0, 0},
        {"down goes to the rows", 1, Qt::Key_Down, false, true, true, 1, 0, 1},
        {"a repeat is not handled", 1, Qt::Key_Right, true, true, false, 1, 0, 0},
        {"other keys are not handled", 1, Qt::Key_A, false, true, false, 1, 0, 0},
    };
    // Each row gets a fresh, inactive slider, so no timer turns the page and nothing carries over
    // from the row before.
    for (const Case& c : cases) {
        HeroHarness hero(heroChannels(4, "F"), /*active=*/false);
        hero.slider->setCurrentIndex(c.startPage);
        // The spies are attached after the start page is set, so they count only what the key
        // itself causes.
        QSignalSpy left(hero.slider.get(), &HeroSliderModel::moveLeftRequested);
        QSignalSpy down(hero.slider.get(), &HeroSliderModel::moveDownRequested);
        EXPECT_EQ(hero.slider->handleCatcherKey(c.key, c.autoRepeat, c.hasMoveLeft), c.handled) << c.what;
        EXPECT_EQ(hero.slider->currentIndex(), c.page) << c.what;
        EXPECT_EQ(left.count(), c.movedLeft) << c.what;
        EXPECT_EQ(down.count(), c.movedDown) << c.what;
    }
}

TEST(HeroSliderModelTest, PlayStartsALiveTitleAndOpensTheDetailOfOthers) {
    HeroHarness hero({heroChannel("F1"), heroChannel("L1", "live")}, false);
    hero.slider->open(0);
    hero.slider->openInfo(0);
    hero.slider->open(1);
    // Return acts on the current page, so the live title must be made current first. It then opens
    // the same way as open(1), which is why L1 is recorded twice.
    hero.slider->setCurrentIndex(1);
    EXPECT_TRUE(hero.slider->handleCatcherKey(Qt::Key_Return, false, false));
    EXPECT_EQ(hero.routes, (QStringList{heroChannel("F1").detailRoute(), heroChannel("F1").detailRoute()}));
    EXPECT_EQ(hero.live, (QStringList{"L1|Title L1", "L1|Title L1"}));
    EXPECT_EQ(hero.slider->featuredText(), QStringLiteral("FEATURED"));
}

}  // namespace
}  // namespace tavix
