// The home a newcomer lands on, end to end in a real window against the dev
// environment: after onboarding the panel, the home fills with the hero (a
// title over its backdrop) once the popular feed answers after its wait, and
// the keys move down to rows of drawn posters; the rail and phone layouts are
// pictured too.

#include <QImage>
#include <QList>
#include <QQuickItem>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <functional>

#include "support/app_test_base.h"
#include "support/image_stats.h"
#include "support/sized_world.h"

namespace tavix::e2e {
namespace {

// Image.Ready
constexpr int kImageReady = 1;

// Enough films, series and live channels for every home row.
fakes::DevEnvironmentOptions homeFilledWorld() {
    return sizedWorld({.films = 210, .live = 40, .series = 12, .categories = 3, .seasons = 2, .episodes = 2});
}

// Every item of that object name below `root`, through the visual tree and
// the object tree (rows made by loaders hang in both).
void collectNamedItems(QObject* root, const QString& name, QSet<QQuickItem*>& seen,
                       QList<QQuickItem*>& found) {
    if (!root)
        return;
    auto* item = qobject_cast<QQuickItem*>(root);
    if (item) {
        if (seen.contains(item))
            return;
        seen.insert(item);
        if (item->objectName() == name)
            found << item;
        for (QQuickItem* child : item->childItems())
            collectNamedItems(child, name, seen, found);
    }
    for (QObject* child : root->children())
        collectNamedItems(child, name, seen, found);
}

QList<QQuickItem*> namedItems(QObject* root, const QString& name) {
    QSet<QQuickItem*> seen;
    QList<QQuickItem*> found;
    collectNamedItems(root, name, seen, found);
    return found;
}

// Shown on screen: visible all the way up and at least partly inside the window.
bool onScreen(QQuickWindow* window, QQuickItem* item) {
    if (!item->isVisible() || item->width() <= 0 || item->height() <= 0)
        return false;
    const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return area.intersects(QRectF(0, 0, window->width(), window->height()));
}

class HomeFilledTest : public AppTest {
protected:
    void SetUp() override { startWorld(homeFilledWorld()); }

    // The focused item's name, else its nearest named ancestor's.
    QString namedFocus() const {
        for (QQuickItem* item = m_window->activeFocusItem(); item; item = item->parentItem()) {
            if (!item->objectName().isEmpty())
                return item->objectName();
        }
        return {};
    }

    // The title the hero shows over a drawn backdrop, or an empty text: the
    // slide's title text (its logo, when it has one, stands in for it on
    // screen).
    QString heroTitleOverBackdrop() {
        for (QQuickItem* backdrop : namedItems(m_window->contentItem(), QStringLiteral("heroBackdrop"))) {
            if (!onScreen(m_window, backdrop) || backdrop->property("status").toInt() != kImageReady)
                continue;
            for (QQuickItem* slide = backdrop->parentItem(); slide; slide = slide->parentItem()) {
                const QList<QQuickItem*> titles = namedItems(slide, QStringLiteral("heroTitle"));
                if (titles.isEmpty())
                    continue;
                const QString title = titles.first()->property("text").toString();
                const QList<QQuickItem*> logos = namedItems(slide, QStringLiteral("heroLogo"));
                const bool logoDrawn =
                    !logos.isEmpty() && logos.first()->property("status").toInt() == kImageReady;
                if (!title.isEmpty() && (titles.first()->isVisible() || logoDrawn))
                    return title;
                break;
            }
        }
        return {};
    }

    // The home's content rows on screen that show at least `posters` drawn posters.
    int rowsWithDrawnPosters(int posters) {
        int rows = 0;
        for (QQuickItem* row : namedItems(m_window->contentItem(), QStringLiteral("homeContentRow"))) {
            if (!onScreen(m_window, row))
                continue;
            int drawn = 0;
            for (QQuickItem* image : namedItems(row, QStringLiteral("posterImage"))) {
                if (onScreen(m_window, image) && image->property("status").toInt() == kImageReady)
                    ++drawn;
            }
            if (drawn >= posters)
                ++rows;
        }
        return rows;
    }

    bool heroShown() { return !heroTitleOverBackdrop().isEmpty(); }
    bool rowsShown() { return rowsWithDrawnPosters(2) >= 2; }

    // Repeats `step` until `done` holds; whether it does.
    bool stepUntil(const std::function<void()>& step, const std::function<bool()>& done) {
        for (int round = 0; round < 12 && !done(); ++round) {
            step();
            static_cast<void>(QTest::qWaitFor(done, 2'000));
        }
        return QTest::qWaitFor(done, kStepMs);
    }
    // Scrolls the home's feed by `pixels` (negative: towards its start), as a
    // pointer would; the rail and phone layouts have no row focus to move.
    std::function<void()> scrollFeed(qreal pixels) {
        return [this, pixels] {
            QQuickItem* feed = visible("homeFeed");
            if (!feed)
                return;
            const qreal top = feed->property("originY").toReal() - feed->property("topMargin").toReal();
            const qreal bottom = std::max(top, feed->property("contentHeight").toReal() +
                                                   feed->property("originY").toReal() - feed->height());
            feed->setProperty("contentY",
                              std::clamp(feed->property("contentY").toReal() + pixels, top, bottom));
        };
    }

    // The TV home (1280 px, the side menu) by the keys: Down from the hero
    // until two rows show drawn posters.
    void pictureTheTvRows() {
        ASSERT_NE(visible("tvSideNavigation"), nullptr);
        EXPECT_TRUE(
            stepUntil([this] { QTest::keyClick(m_window, Qt::Key_Down); }, [&] { return rowsShown(); }))
            << rowsWithDrawnPosters(2) << " rows show posters; at " << namedFocus().toStdString() << " "
            << shot(QStringLiteral("home-filled-1280-no-rows"));
        expectPictured(QStringLiteral("home-filled-1280-rows"));
    }

    // The home at 1000 (rail) and 800 px (bottom bar) wide: its hero at the
    // top, then its rows with drawn posters further down.
    void pictureTheNarrowHomes() {
        const struct {
            int width;
            const char* marker;
        } widths[] = {{1000, "shellRail"}, {800, "shellBottomBar"}};
        for (const auto& entry : widths) {
            m_window->resize(entry.width, 800);
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return visible(entry.marker) != nullptr && visible("homeFeed") != nullptr; }, kStepMs))
                << entry.marker << " at " << entry.width << " "
                << shot(QStringLiteral("home-filled-%1-no-feed").arg(entry.width));
            EXPECT_TRUE(stepUntil(scrollFeed(-100000), [&] { return heroShown(); }))
                << "no hero at " << entry.width << " px; "
                << shot(QStringLiteral("home-filled-%1-no-hero").arg(entry.width));
            expectPictured(QStringLiteral("home-filled-%1-hero").arg(entry.width));
            EXPECT_TRUE(stepUntil(scrollFeed(250), [&] { return rowsShown(); }))
                << "at " << entry.width << " px " << rowsWithDrawnPosters(2) << " rows show posters; "
                << shot(QStringLiteral("home-filled-%1-no-rows").arg(entry.width));
            expectPictured(QStringLiteral("home-filled-%1-rows").arg(entry.width));
        }
    }

    // A picture of the window that shows pictures, not plain panels. After a
    // resize the layout's entrance can take a few frames on a loaded machine,
    // so the picture is taken again until it shows them (or the step's time
    // is out).
    void expectPictured(const QString& name) {
        ImageStats stats;
        bool taken = false;
        // What the last picture showed is checked below, with its numbers.
        (void)QTest::qWaitFor(
            [&] {
                const QImage picture(InProcessApp::screenshot(m_window, name));
                taken = !picture.isNull();
                if (taken)
                    stats = ImageStats::of(picture);
                // The page's own dark background may cover much of it, not all.
                return taken && stats.distinctColours >= 500 && stats.dominantShare < 0.8;
            },
            kStepMs);
        ASSERT_TRUE(taken) << name.toStdString();
        EXPECT_GE(stats.distinctColours, 500) << name.toStdString();
        EXPECT_LT(stats.dominantShare, 0.8) << name.toStdString();
    }
};

TEST_F(HomeFilledTest, TheHomeFillsWithTheHeroAndRowsOfPostersAtEachWidth) {
    ASSERT_NO_FATAL_FAILURE(openWindow());
    ASSERT_NO_FATAL_FAILURE(onboard(QStringLiteral("Home"), QStringLiteral("home-filled")));

    // The popular feeds answer after their wait; the hero and the rows come
    // with them, whenever that is.
    ASSERT_TRUE(QTest::qWaitFor([&] { return heroShown(); }, kSyncMs))
        << "no title over a drawn backdrop in the hero; " << shot(QStringLiteral("home-filled-no-hero"));
    expectPictured(QStringLiteral("home-filled-1280-hero"));
    // The keys start from the hero, which takes the focus once it shows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return namedFocus() == QLatin1String("heroFocusCatcher"); }, kStepMs))
        << "the focus is at " << namedFocus().toStdString();
    // Select on the hero opens the shown title's page; Back returns to the hero.
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    ASSERT_NE(InProcessApp::waitForItem(m_window, QStringLiteral("detailPage"), kStepMs), nullptr)
        << "Select on the hero opened no detail page; the focus is at " << namedFocus().toStdString() << "; "
        << shot(QStringLiteral("home-filled-hero-select"));
    QTest::keyClick(m_window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return namedFocus() == QLatin1String("heroFocusCatcher"); }, kStepMs))
        << "back from the page, the focus is at " << namedFocus().toStdString();
    // Choosing the profile again from the side menu rebuilds the home behind
    // the start's gate; the keys must land in it again, not on its tab.
    ASSERT_TRUE(stepUntil([&] { QTest::keyClick(m_window, Qt::Key_Left); },
                          [&] { return namedFocus().startsWith(QLatin1String("main_shell_nav_")); }))
        << "Left never reached the side menu; the focus is at " << namedFocus().toStdString();
    ASSERT_TRUE(stepUntil([&] { QTest::keyClick(m_window, Qt::Key_Up); },
                          [&] { return namedFocus() == QLatin1String("sideMenuProfile"); }))
        << "Up never reached the profile entry; the focus is at " << namedFocus().toStdString();
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return namedFocus().startsWith(QLatin1String("profileCard_")); }, kStepMs))
        << "the profile page did not take the keys; the focus is at " << namedFocus().toStdString();
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return namedFocus() == QLatin1String("heroFocusCatcher"); }, kSyncMs))
        << "after choosing the profile, the focus is at " << namedFocus().toStdString() << "; "
        << shot(QStringLiteral("home-filled-profile-again"));
    pictureTheTvRows();
    pictureTheNarrowHomes();
}

}  // namespace
}  // namespace tavix::e2e
