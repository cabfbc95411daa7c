/*
 * Runs the platform list, its name lookup, the card strip, the manage sheet and the stored
 * preferences together over a fake backend, a response cache and a clock that the tests advance by
 * hand. A test sets its routes and stored preferences, calls makePlatformContainer, and then reads
 * the holders through the container. settleList drives the clock until a list has loaded or
 * failed. The strip and the sheet made from one container share its preferences, so an edit in the
 * sheet shows in the strip.
 */
#include <QJsonArray>

#include "core/api/cache/cache_service.h"
#include "core/catalogue/browse_fetch.h"
#include "core/catalogue/platform_cards_model.h"
#include "fakes/backend/fake_browse_routes.h"
#include "providers/browse_providers.h"
#include "providers/cache_providers.h"
#include "providers/platform_providers.h"
#include "providers/platform_view_models.h"
#include "unit/catalogue/catalogue_test_support.h"

namespace tavix {
namespace {

using fakes::FakeBrowseRoutes;

// Records which platform keys are written, and what the holder showed when
// each write began.
class RecordingPreferenceStore : public MemoryPreferenceStore {
public:
    // This is a plain function that returns the base's task, not a coroutine, so the recording
    // happens at the call itself. The snapshot is taken before the base stores anything, which
    // lets a test prove that the holder had already changed by then.
    QCoro::Task<bool> setString(const QString& key, const QString& value) override {
        if (key.startsWith(QLatin1String("platform_slider_"))) {
            writes << key + QLatin1Char('=') + value;
            if (shown)
                shownAtWrite << shown();
        }
        return MemoryPreferenceStore::setString(key, value);
    }

    QStringList writes;
    // Empty until a test sets it, since the holder it reads needs a container. Writes made before
    // that are recorded in `writes` without a snapshot.
    std::function<PlatformPreferences()> shown;
    QList<PlatformPreferences> shownAtWrite;
};

// The platform holders over a FakeBackend, an initialised response cache
// and virtual time.
class PlatformProvidersTest : public test::CatalogueHoldersTest {
protected:
    // The routes go before the base's backend: a background check still on
    // its way when the container goes finds no route rather than a gone one.
    ~PlatformProvidersTest() override {
        container.reset();
        for (const char* path :
             {"/profiles/{p}/providers", "/profiles/{p}/genres_v3", "/profiles/{p}/catalogue/browse_v3"})
            backend.removeRoute("GET", QString::fromLatin1(path));
    }

    // Uses the fixture's stores as they are at the time of the call, so a test that swaps
    // `preferences` for its own store must do so first. The cache is initialised before the
    // container that hands it out exists.
    void makePlatformContainer() {
        AppConfig config;
        config.backendUrl = backend.apiBaseUrl();
        config.dataDir = dir.filePath(QStringLiteral("data"));
        config.configDir = dir.filePath(QStringLiteral("config"));
        config.tmdbImageUrl = QStringLiteral("https://images.example");
        cache = std::make_shared<CacheService>(config.dataDir, backend.apiBaseUrl(), clock);
        test::waitFor(cache->init());
        std::vector<ProviderOverride> overrides{
            appConfigProvider.overrideWithValue(config),
            preferenceStoreProvider.overrideWithValue(preferences),
            secureStoreProvider.overrideWithValue(secrets),
            appDatabaseProvider.overrideWithValue(database),
            cacheServiceProvider.overrideWithValue(cache),
            currentProfileProvider.overrideWith([this](Ref&) -> QCoro::Task<Profile> {
                // currentProfile is read through `this` when the holder runs, not when the
                // override is made.
                co_return Profile::fromJson(
                    QJsonObject{{QStringLiteral("id"), currentProfile},
                                {QStringLiteral("name"), QStringLiteral("Viewer")},
                                {QStringLiteral("created_at"), QStringLiteral("2026-01-01T00:00:00Z")}});
            }),
        };
        container = std::make_unique<ProviderContainer>(clock, std::move(overrides));
    }

    QString path() const { return QStringLiteral("/profiles/%1/providers").arg(profileA); }
    // Counts what has reached this path so far, whatever the type or country in the query,
    // background checks included.
    int requests() const { return backend.requests(path()).size(); }

    // Steps virtual time in small steps until the holder has settled.
    AsyncValue<QList<PlatformProvider>> settleList(const PlatformListKey& key) {
        // The first read starts the load; the loop then only polls. The result may hold an error
        // instead of a value, so callers check which one they got. If nothing settles within ten
        // real seconds, the expectation fails and the value returned is still loading.
        const auto& holder = platformProvidersProvider(key);
        container->read(holder);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // Eight of these steps cover the 2 s wait before the request. settle() runs
                // between them so that work released by one step can proceed before time moves on
                // again.
                clock->advance(std::chrono::milliseconds(250));
                settle();
                return !container->read(holder).isLoading();
            },
            10000));
        return container->read(holder);
    }

    // Gives "name:count" in list order, so one comparison covers the naming, the summed counts and
    // the order.
    static QStringList namesOf(const QList<PlatformProvider>& platforms) {
        QStringList names;
        for (const PlatformProvider& p : platforms)
            names << p.name + QLatin1Char(':') + QString::number(p.count);
        return names;
    }

    FakeBrowseRoutes browse{backend};
    std::shared_ptr<CacheService> cache;
    const PlatformListKey movieUs{QStringLiteral("movie"), QStringLiteral("US")};
};

// Netflix (40) and Netflix Kids (5) fold into one entry with 45, and Disney Plus is shown as
// Disney+. The series list is there to show that it does not leak into the movie list.
TEST_F(PlatformProvidersTest, AsksAfterTwoSecondsAndFoldsTheList) {
    browse.setPlatforms("movie", "US",
                        {FakeBrowseRoutes::platformOf(8, "Netflix", 40, "/nf.png"),
                         FakeBrowseRoutes::platformOf(337, "Disney Plus", 22),
                         FakeBrowseRoutes::platformOf(175, "Netflix Kids", 5)});
    browse.setPlatforms("series", "US", {FakeBrowseRoutes::platformOf(1, "Series only", 1)});
    makePlatformContainer();

    container->read(platformProvidersProvider(movieUs));
    // One millisecond short of the wait, so a request seen now would mean that the wait was cut
    // short.
    clock->advance(std::chrono::milliseconds(1999));
    settle();
    // Long enough for a request sent now to reach the backend.
    QTest::qWait(300);
    EXPECT_EQ(requests(), 0) << "nothing is asked before the 2 s wait";
    EXPECT_TRUE(container->read(platformProvidersProvider(movieUs)).isLoading());

    const auto list = settleList(movieUs);
    ASSERT_TRUE(list.hasValue());
    EXPECT_EQ(namesOf(list.value()), (QStringList{"Netflix:45", "Disney+:22"}));
    // At least one, not exactly one: a background check may already have sent a second request.
    ASSERT_GE(requests(), 1);
    const fakes::RecordedRequest first = backend.requests(path()).first();
    EXPECT_EQ(first.queryValue("country"), QStringLiteral("US"));
    EXPECT_EQ(first.queryValue("type"), QStringLiteral("movie"));

    // The grid's title and its "provider" parameter name the platform.
    const PlatformNameLookup lookup = container->read(platformNameLookupProvider);
    // The lookup gives the name as the list shows it, not the backend's "Disney Plus", and nothing
    // for an id the list lacks.
    EXPECT_EQ(lookup("movie", "US", 337), std::optional<QString>(QStringLiteral("Disney+")));
    EXPECT_EQ(lookup("movie", "US", 999), std::nullopt);
    BrowseFilter filter;
    filter.providerID = 337;
    filter.country = QStringLiteral("US");
    // The filter holds only the id 337; the query builder needs the lookup to turn it into the
    // name that the "provider" parameter carries.
    const auto query = browseServerQuery(filter, "movie", 1, QString(), lookup);
    EXPECT_TRUE(query.contains(std::pair<QString, QString>("provider", "Disney+")));
}

TEST_F(PlatformProvidersTest, ACachedBodyAnswersThenAChangedOneRecomputes) {
    browse.setPlatforms("movie", "US", {FakeBrowseRoutes::platformOf(8, "Netflix", 40)});
    makePlatformContainer();
    const auto& holder = platformProvidersProvider(movieUs);
    EXPECT_EQ(namesOf(settleList(movieUs).value()), (QStringList{"Netflix:40"}));
    // The first read and its background check, both from the network.
    EXPECT_TRUE(QTest::qWaitFor([&] { return requests() == 2; }, 5000)) << requests();

    // Every list the holder publishes from here on.
    QList<QStringList> published;
    // Loading states are skipped and equal neighbours are merged, so `published` holds just the
    // distinct lists in the order they appeared.
    ProviderSubscription subscription = container->listen(holder, [&] {
        const auto list = container->read(holder);
        if (list.isLoading() || !list.hasValue())
            return;
        const QStringList names = namesOf(list.value());
        if (published.isEmpty() || published.last() != names)
            published << names;
    });

    // The backend's list changes; a boot sync reloads the family by name.
    browse.setPlatforms(
        "movie", "US",
        {FakeBrowseRoutes::platformOf(8, "Netflix", 41), FakeBrowseRoutes::platformOf(9, "Max", 3)});
    // One family name yields one step, and nothing reloads until that step is called.
    const QList<std::function<void()>> steps =
        catalogueInvalidations(*container, {QStringLiteral("platformProvidersProvider")});
    ASSERT_EQ(steps.size(), 1);
    steps.first()();
    const QStringList fresh{"Netflix:41", "HBO Max:3"};
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            clock->advance(std::chrono::milliseconds(250));
            settle();
            return !published.isEmpty() && published.last() == fresh;
        },
        10000));
    // The backend already answers 41 when the reload starts, so "Netflix:40" can only come from
    // the stored body. Had the reload gone straight to the network, `published` would hold the
    // fresh list alone.
    EXPECT_EQ(published, (QList<QStringList>{{"Netflix:40"}, fresh}))
        << "the stored body answers first, the changed network body recomputes";
    // The callback writes to the local `published`, so listening ends before the test returns.
    subscription.close();
}

// The id "337" is text where a number is expected. That one entry fails the whole list, so the
// well-formed Netflix entry is lost with it.
TEST_F(PlatformProvidersTest, AWrongIdTypeFailsTheLoadAndTheStripShowsNothing) {
    browse.setPlatforms("movie", "US",
                        {FakeBrowseRoutes::platformOf(8, "Netflix", 40),
                         QJsonObject{{"id", "337"}, {"name", "Disney Plus"}}});
    makePlatformContainer();
    std::unique_ptr<PlatformCardsModel> strip(makePlatformCardsModel(*container, "movie", "en", nullptr));
    EXPECT_FALSE(strip->shown());
    // The strip is hidden both while the list loads and after it has failed; the load error never
    // turns into cards.
    EXPECT_TRUE(settleList(movieUs).hasError());
    settle();
    EXPECT_FALSE(strip->shown());
    EXPECT_TRUE(strip->cards().isEmpty());
    const PlatformNameLookup lookup = container->read(platformNameLookupProvider);
    EXPECT_EQ(lookup("movie", "US", 8), std::nullopt) << "a failed list names nothing";
}

TEST_F(PlatformProvidersTest, TheStripFollowsTheListAndThePreferences) {
    browse.setPlatforms(
        "series", "FR",
        {FakeBrowseRoutes::platformOf(1, "A", 1), FakeBrowseRoutes::platformOf(3, "B", 1),
         FakeBrowseRoutes::platformOf(5, "C", 1), FakeBrowseRoutes::platformOf(9, "D", 1, "/d.png")});
    // The stored order puts 3 and 9 first, and the unlisted 1 and 5 follow in the backend's order:
    // 3, 9, 1, 5. Hiding 9 then leaves 3, 1, 5 in the strip.
    test::waitFor(preferences->setString("platform_slider_order", "3,9"));
    test::waitFor(preferences->setString("platform_slider_hidden", "9"));
    makePlatformContainer();
    std::unique_ptr<PlatformCardsModel> strip(makePlatformCardsModel(*container, "series", "fr", nullptr));
    // The country follows from the "fr" passed in, so the list has to be settled under the key
    // series and FR for the strip to see it.
    EXPECT_EQ(strip->country(), QStringLiteral("FR"));
    settleList(PlatformListKey{QStringLiteral("series"), QStringLiteral("FR")});
    // The cards depend on the list and on the preferences, so both must be loaded before the strip
    // is read.
    test::waitFor(container->future(platformPreferencesProvider));
    settle();
    ASSERT_TRUE(strip->shown());
    QList<qint64> ids;
    for (const QVariant& card : strip->cards())
        ids << card.toMap().value("id").toLongLong();
    EXPECT_EQ(ids, (QList<qint64>{3, 1, 5}));

    std::unique_ptr<PlatformManageModel> sheet(makePlatformManageModel(*container, "series", "fr", nullptr));
    // Unlike the strip, the sheet keeps hidden platforms as rows, in the same order, so row 1 is
    // the hidden 9. Its logo address joins the configured image host, a size segment and the
    // backend's "/d.png".
    ASSERT_EQ(sheet->rows().size(), 4);
    EXPECT_EQ(sheet->rows().at(1).toMap().value("logoUrl"),
              QStringLiteral("https://images.example/t/p/w92/d.png"));
    // The argument is a row, not a platform id.
    sheet->toggle(1);  // shows 9 again
    settle();
    ids.clear();
    for (const QVariant& card : strip->cards())
        ids << card.toMap().value("id").toLongLong();
    EXPECT_EQ(ids, (QList<qint64>{3, 9, 1, 5})) << "a press in the sheet reaches the strip at once";
    // Showing the last hidden id stores an empty text under the key instead of removing it.
    EXPECT_EQ(preferences->getString("platform_slider_hidden"), std::optional<QString>(QString()));
}

// Follows one preferences holder through its edits. The steps build on each other: each expected
// list starts from what the step before left behind.
TEST_F(PlatformProvidersTest, EditsShowFirstThenStoreHiddenThenOrder) {
    auto recording = std::make_shared<RecordingPreferenceStore>();
    test::waitFor(recording->setString("platform_slider_hidden", " 12, ,x,8 ,3"));
    test::waitFor(recording->setString("platform_slider_order", "7,8"));
    // Drops the two writes that seeded the store, so that only the holder's own writes are
    // compared below.
    recording->writes.clear();
    preferences = recording;
    makePlatformContainer();
    recording->shown = [this] { return container->notifier(platformPreferencesProvider).current(); };

    // Of " 12, ,x,8 ,3" the blank and the "x" are dropped and the spaces trimmed, while the order
    // of the rest is kept: 12, 8, 3.
    const PlatformPreferences loaded = test::waitFor(container->future(platformPreferencesProvider));
    EXPECT_EQ(loaded, PlatformPreferences({12, 8, 3}, {7, 8}));
    auto& notifier = container->notifier(platformPreferencesProvider);

    // Both keys are written, hidden first, even though hiding 5 leaves the order as it was.
    test::waitFor(notifier.hide(5));
    EXPECT_EQ(recording->writes,
              (QStringList{"platform_slider_hidden=12,8,3,5", "platform_slider_order=7,8"}));
    ASSERT_FALSE(recording->shownAtWrite.isEmpty());
    EXPECT_EQ(recording->shownAtWrite.first(), PlatformPreferences({12, 8, 3, 5}, {7, 8}))
        << "the value is shown before anything is written";

    recording->writes.clear();
    test::waitFor(notifier.hide(5));
    test::waitFor(notifier.show(99));
    EXPECT_TRUE(recording->writes.isEmpty()) << "hiding a hidden id or showing a shown one changes nothing";

    // 8 is hidden, so the first toggle takes it out of the middle. The second appends it at the
    // end and does not restore its old place.
    test::waitFor(notifier.toggle(8));
    EXPECT_EQ(notifier.current().hiddenIds(), (QList<qint64>{12, 3, 5}));
    test::waitFor(notifier.toggle(8));
    EXPECT_EQ(notifier.current().hiddenIds(), (QList<qint64>{12, 3, 5, 8}));

    // The sheet passes its whole list: the stored order names every listed
    // platform and drops the ids the list lacks (7).
    test::waitFor(notifier.reorder({8, 3, 12, 5}, 0, 3));
    // The target counts positions in the list before the move: 8 goes from position 0 to just
    // before position 3, which holds 5, giving 3, 12, 8, 5.
    EXPECT_EQ(notifier.current().order(), (QList<qint64>{3, 12, 8, 5}));
    // Moving up needs no such shift: 5 goes from position 3 to position 0 and the others slide
    // down by one.
    test::waitFor(notifier.reorder({3, 12, 8, 5}, 3, 0));
    EXPECT_EQ(notifier.current().order(), (QList<qint64>{5, 3, 12, 8}));

    recording->writes.clear();
    test::waitFor(notifier.reset());
    // Reset writes the same two keys in the same order as any other edit, here both with empty
    // text.
    EXPECT_EQ(recording->writes, (QStringList{"platform_slider_hidden=", "platform_slider_order="}));
    EXPECT_EQ(recording->getString("platform_slider_order"), std::optional<QString>(QString()))
        << "reset stores the empty text, it does not remove the key";
    // After a reset the holder equals a default-built value, with nothing hidden and no stored
    // order.
    EXPECT_EQ(notifier.current(), PlatformPreferences());
}

}  // namespace
}  // namespace tavix
