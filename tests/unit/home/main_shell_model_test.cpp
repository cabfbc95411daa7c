/*
 * Exercises the home shell's state over hand-fed inputs: which banner shows and with what text,
 * when content is reloaded after matching ends, and how navigation moves between tabs and pages.
 * In the fixture the model reads plain fields through callbacks, so a test assigns a field,
 * refreshes and then inspects the model and the recorded effects. The reload after matching runs
 * from the event loop, not inside refresh(), so events must be processed before its steps are
 * checked. The later tests drive the same model through a real provider container and rotate the
 * waiting messages. Time comes from a manual clock, so freshness and rotation never depend on real
 * delays.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonObject>
#include <cmath>

#include "core/home/initial_sync_waiting_model.h"
#include "core/home/main_shell_model.h"
#include "fakes/time/manual_clock.h"
#include "l10n/translations.h"
#include "providers/browse_providers.h"
#include "providers/catalogue_providers.h"
#include "providers/category_page_providers.h"
#include "providers/home_feed_providers.h"
#include "providers/home_section_providers.h"
#include "providers/home_shell_view_models.h"
#include "providers/platform_providers.h"
#include "providers/profile_providers.h"
#include "providers/source_providers.h"
#include "providers/sync_providers.h"

namespace tavix {
namespace {

// A source whose sync flags were reported `ageSeconds` ago.
Source shellSource(const QString& id, const QDateTime& now, bool content, bool tmdb, bool matched,
                   int ageSeconds = 1) {
    // The time stamp is counted back from the caller's clock and written in UTC, so the local time
    // zone cannot shift its age. With the default the flags are one second old and count as
    // current; with 3600 they are an hour old and a set content flag no longer brings up the sync
    // banner.
    return Source::fromJson(QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("user_id"), QStringLiteral("u1")},
        {QStringLiteral("name"), id},
        {QStringLiteral("url"), QStringLiteral("http://provider.invalid/a.m3u")},
        {QStringLiteral("is_active"), true},
        {QStringLiteral("created_at"), QStringLiteral("2026-01-01T00:00:00Z")},
        {QStringLiteral("content_sync_in_progress"), content},
        {QStringLiteral("tmdb_sync_in_progress"), tmdb},
        {QStringLiteral("tmdb_initial_match_done"), matched},
        {QStringLiteral("sync_updated_at"), now.addSecs(-ageSeconds).toUTC().toString(Qt::ISODateWithMs)},
    });
}

// Holds the inputs of one model and a record of what it did. The callbacks capture `this` and read
// the fields when called, so assigning a field is enough for the next refresh to see the new
// value.
class MainShellModelTest : public ::testing::Test {
protected:
    // The language is set first because labels are compared as text and some tests switch it.
    void SetUp() override {
        installTranslations(QStringLiteral("en"));
        MainShellDependencies deps;
        deps.clock = clock;
        deps.sources = [this] { return sources; };
        deps.syncEvent = [this] { return event; };
        // Counts its calls, so a test can prove that the share was not even asked for, which the
        // label alone could not show.
        deps.tmdbProgress = [this] {
            ++progressReads;
            return progress;
        };
        deps.profile = [this] { return profile; };
        // A coroutine that finishes without suspending; it only notes its place in the order of
        // the reload.
        deps.clearResponseCache = [this]() -> QCoro::Task<void> {
            steps << QStringLiteral("clear");
            co_return;
        };
        deps.invalidateContent = [this] { steps << QStringLiteral("invalidate"); };
        deps.push = [this](QString address) { pushed << address; };
        shell = std::make_unique<MainShellModel>(std::move(deps));
    }

    // Takes the new value, lets the model compare it with what it saw before, then runs the work
    // the refresh has queued. Without the last step a finished matching would leave `steps` empty.
    void show(AsyncValue<QList<Source>> value) {
        sources = std::move(value);
        shell->refresh();
        QCoreApplication::processEvents();
    }

    QDateTime now() const { return clock->now(); }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    // Loading at first, so a new model has no list to judge until a test supplies one.
    AsyncValue<QList<Source>> sources = AsyncValue<QList<Source>>::loading();
    std::optional<SyncProgressEvent> event;
    AsyncValue<double> progress = AsyncValue<double>::loading();
    int progressReads = 0;
    AsyncValue<Profile> profile = AsyncValue<Profile>::loading();
    std::unique_ptr<MainShellModel> shell;
    // The reload's effects in the order they happened; a second reload would append two more
    // entries.
    QStringList steps;
    QStringList pushed;
};

// A count is appended only when a total above zero is known: 5 of 10 gives "Parsing 5/10", while 0
// of 0, or 3 with no total, leaves the bare phase word. No event at all reads as downloading, and
// the complete phase shares its word with the upsert phase.
TEST_F(MainShellModelTest, SyncBannerLabels) {
    const auto make = [](SyncPhase phase, std::optional<qint64> processed, std::optional<qint64> total) {
        SyncProgressEvent e;
        e.phase = phase;
        e.processed = processed;
        e.total = total;
        return e;
    };
    struct Case {
        std::optional<SyncProgressEvent> event;
        QString label;
    };
    const Case cases[] = {
        {std::nullopt, QStringLiteral("Downloading")},
        {make(SyncPhase::Credentials, std::nullopt, std::nullopt), QStringLiteral("Connecting")},
        {make(SyncPhase::Parse, 5, 10), QStringLiteral("Parsing 5/10")},
        {make(SyncPhase::Download, 0, 0), QStringLiteral("Downloading")},
        {make(SyncPhase::Upsert, 3, std::nullopt), QStringLiteral("Storing")},
        {make(SyncPhase::Complete, 10, 10), QStringLiteral("Storing 10/10")},
        {make(SyncPhase::Push, std::nullopt, std::nullopt), QStringLiteral("Updating recommendations")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mainShellSyncLabel(c.event), c.label);
}

// The percentage is rounded to whole numbers, so 0.125, which is 12.5 percent, becomes 13%. Zero
// is a real value and shows as 0%, but 1.0, a NaN, a loading value and an error all fall back to
// the text without a number.
TEST_F(MainShellModelTest, TmdbBannerLabels) {
    struct Case {
        AsyncValue<double> progress;
        QString label;
    };
    const Case cases[] = {
        {AsyncValue<double>::loading(), QStringLiteral("Enriching artwork…")},
        {AsyncValue<double>::data(0.5), QStringLiteral("Enriching artwork… 50%")},
        {AsyncValue<double>::data(0.125), QStringLiteral("Enriching artwork… 13%")},
        {AsyncValue<double>::data(0.0), QStringLiteral("Enriching artwork… 0%")},
        {AsyncValue<double>::data(1.0), QStringLiteral("Enriching artwork…")},
        {AsyncValue<double>::data(std::nan("")), QStringLiteral("Enriching artwork…")},
        {AsyncValue<double>::error(nullptr, QStringLiteral("x")), QStringLiteral("Enriching artwork…")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mainShellTmdbLabel(c.progress), c.label);

    // The text is looked up at each call, so a switch of language shows at once, with the
    // percentage still appended at the end.
    installTranslations(QStringLiteral("tr"));
    EXPECT_EQ(mainShellTmdbLabel(AsyncValue<double>::data(0.5)),
              QStringLiteral("Görseller zenginleştiriliyor... 50%"));
    // The language belongs to the process and not to the fixture, so it is put back for whatever
    // runs next.
    installTranslations(QStringLiteral("en"));
}

// The share counts every catalogue row, so a shell whose sources are not
// matching never asks for it.
TEST_F(MainShellModelTest, TheMatchingShareIsAskedForOnlyWhileItsBannerCanShow) {
    // The share is ready from the start, so a count of zero can only mean that the model did not
    // ask.
    progress = AsyncValue<double>::data(0.5);
    show(AsyncValue<QList<Source>>::data({shellSource("a", now(), false, false, true)}));
    // A running content sync is not matching and must not trigger the costly count either.
    show(AsyncValue<QList<Source>>::data({shellSource("a", now(), true, false, true)}));
    EXPECT_EQ(progressReads, 0);
    EXPECT_FALSE(shell->showTmdbBanner());

    show(AsyncValue<QList<Source>>::data({shellSource("a", now(), false, true, false)}));
    EXPECT_TRUE(shell->showTmdbBanner());
    EXPECT_EQ(progressReads, 1);
    EXPECT_EQ(shell->tmdbLabel(), QStringLiteral("Enriching artwork… 50%"));

    show(AsyncValue<QList<Source>>::data({shellSource("a", now(), false, false, true)}));
    // Still one, although the label was read and another list shown since: the label uses the
    // share kept from the refresh, and a list without matching does not ask again.
    EXPECT_EQ(progressReads, 1);
}

// The end of matching is a change from running to not running over all sources together, so the
// reload has to wait for the last one and must happen once.
TEST_F(MainShellModelTest, TheMatchingEndsOnceWhenTheLastOfTwoSourcesFinishes) {
    show(AsyncValue<QList<Source>>::data(
        {shellSource("a", now(), false, true, false), shellSource("b", now(), false, true, false)}));
    ASSERT_TRUE(shell->tmdbRunning());
    EXPECT_TRUE(shell->showTmdbBanner());

    // One source is done and the other is not, so matching as a whole goes on and nothing is
    // reloaded.
    show(AsyncValue<QList<Source>>::data(
        {shellSource("a", now(), false, false, true), shellSource("b", now(), false, true, false)}));
    EXPECT_TRUE(shell->tmdbRunning());
    EXPECT_TRUE(steps.isEmpty());

    show(AsyncValue<QList<Source>>::data(
        {shellSource("a", now(), false, false, true), shellSource("b", now(), false, false, true)}));
    EXPECT_FALSE(shell->tmdbRunning());
    // The order matters: content invalidated before the response cache is emptied could be loaded
    // again from the old responses.
    EXPECT_EQ(steps, (QStringList{QStringLiteral("clear"), QStringLiteral("invalidate")}));

    // Matching was already over at the previous refresh, so this list is no new end and adds no
    // steps.
    show(AsyncValue<QList<Source>>::data({shellSource("a", now(), false, false, true)}));
    EXPECT_EQ(steps.size(), 2);
}

// Only a loaded list can say that matching has ended. If a reload or an error counted as "not
// matching", each poll or network failure would clear the cache and reload the content too early.
TEST_F(MainShellModelTest, NeitherAReloadNorAFailedLoadEndsARunningMatching) {
    show(AsyncValue<QList<Source>>::data({shellSource("a", now(), false, true, false)}));
    ASSERT_TRUE(shell->tmdbRunning());

    // Both this value and the next error are made from the list already held, unlike the bare
    // error further down.
    show(sources.toLoading());
    EXPECT_TRUE(shell->tmdbRunning());
    show(sources.toError(std::make_exception_ptr(std::runtime_error("offline")), QStringLiteral("offline")));
    EXPECT_TRUE(shell->tmdbRunning());
    // A failure with no list at all counts as no news either.
    show(AsyncValue<QList<Source>>::error(std::make_exception_ptr(std::runtime_error("offline")),
                                          QStringLiteral("offline")));
    EXPECT_TRUE(shell->tmdbRunning());
    EXPECT_FALSE(shell->showSyncBanner());
    EXPECT_TRUE(steps.isEmpty());

    // The end is noticed at the first list that loads after the failure.
    show(AsyncValue<QList<Source>>::data({shellSource("a", now(), false, false, true)}));
    EXPECT_EQ(steps, (QStringList{QStringLiteral("clear"), QStringLiteral("invalidate")}));
}

TEST_F(MainShellModelTest, AShellThatIsGoneSkipsTheReload) {
    show(AsyncValue<QList<Source>>::data({shellSource("a", now(), false, true, false)}));
    // Set directly instead of through show(), which would process events and let the reload run
    // while the model still exists.
    sources = AsyncValue<QList<Source>>::data({shellSource("a", now(), false, false, true)});
    shell->refresh();
    // The refresh above has noticed the end of matching, and its reload is still queued.
    // Destroying the model now must cancel that work, or it would run on a dead object.
    shell.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(steps.isEmpty());
}

// A dismissal lasts as long as the condition behind the banner stays true. Once a refresh finds it
// false, the dismissal is forgotten and the next running sync shows the banner again.
TEST_F(MainShellModelTest, SyncBannerFollowsFreshProgressAndComesBackAfterASwipe) {
    show(AsyncValue<QList<Source>>::data({shellSource("a", now(), true, false, true)}));
    EXPECT_TRUE(shell->showSyncBanner());
    // Takes effect at once, without a refresh.
    shell->dismissSyncBanner();
    EXPECT_FALSE(shell->showSyncBanner());

    // Still syncing: stays away.
    show(AsyncValue<QList<Source>>::data({shellSource("a", now(), true, false, true)}));
    EXPECT_FALSE(shell->showSyncBanner());

    // The polling's reload hides it; the condition turned false, so it returns.
    show(sources.toLoading());
    EXPECT_FALSE(shell->showSyncBanner());
    show(AsyncValue<QList<Source>>::data({shellSource("a", now(), true, false, true)}));
    EXPECT_TRUE(shell->showSyncBanner());

    // Progress reported too long ago is no sync.
    show(AsyncValue<QList<Source>>::data({shellSource("a", now(), true, false, true, 3600)}));
    EXPECT_FALSE(shell->showSyncBanner());
}

// The second argument tells whether the TV layout is in use, and the same index can mean a page
// there instead of a tab.
TEST_F(MainShellModelTest, NavigationOnTvAndOtherLayouts) {
    EXPECT_EQ(shell->selectedIndex(), 0);
    EXPECT_EQ(shell->visitedTabs(), (QVariantList{0}));

    // On TV these two indexes open a page by its address. The selected tab and the visited tabs
    // stay as they were, so returning from the page finds the shell unchanged.
    shell->selectNavigationIndex(4, true);
    shell->selectNavigationIndex(5, true);
    EXPECT_EQ(pushed, (QStringList{QStringLiteral("/lists"), QStringLiteral("/search")}));
    EXPECT_EQ(shell->selectedIndex(), 0);
    EXPECT_EQ(shell->visitedTabs(), (QVariantList{0}));

    shell->selectNavigationIndex(2, true);
    shell->selectNavigationIndex(1, false);
    EXPECT_EQ(shell->selectedIndex(), 1);
    // Tab 2 was selected before tab 1, yet the list comes out as 0, 1, 2: visited tabs are kept in
    // ascending order, not in the order of the visits.
    EXPECT_EQ(shell->visitedTabs(), (QVariantList{0, 1, 2}));

    // Back on the phone layout: home first, then the question.
    EXPECT_EQ(shell->phoneBack(), QStringLiteral("home"));
    EXPECT_EQ(shell->selectedIndex(), 0);
    EXPECT_EQ(shell->phoneBack(), QStringLiteral("confirmExit"));
    EXPECT_EQ(shell->selectedIndex(), 0);

    shell->openProfiles();
    shell->openSettings();
    // Skips the two addresses that the TV selections pushed earlier.
    EXPECT_EQ(pushed.mid(2),
              (QStringList{QStringLiteral("/profiles?manual=1"), QStringLiteral("/settings")}));
}

TEST_F(MainShellModelTest, AvatarWithoutDataUntilTheProfileLoads) {
    // The profile is still loading here, which must give an empty name and no kids mark instead of
    // a failure.
    shell->refresh();
    EXPECT_EQ(shell->profileName(), QString());
    EXPECT_FALSE(shell->profileKids());
    profile = AsyncValue<Profile>::data(Profile::fromJson(
        QJsonObject{{QStringLiteral("id"), QStringLiteral("p1")},
                    {QStringLiteral("name"), QStringLiteral("Ada")},
                    {QStringLiteral("is_kids"), true},
                    {QStringLiteral("avatar_url"), QStringLiteral("fox")},
                    {QStringLiteral("created_at"), QStringLiteral("2026-01-01T00:00:00Z")}}));
    // Assigning the fixture's field tells the model nothing, so it has to be refreshed to pick up
    // the profile.
    shell->refresh();
    EXPECT_EQ(shell->profileName(), QStringLiteral("Ada"));
    EXPECT_EQ(shell->profileAvatar(), QStringLiteral("fox"));
    EXPECT_TRUE(shell->profileKids());
}

TEST(MainShellContentHolders, TheReloadListSkipsOnlyHoldersNotBuilt) {
    const QStringList names = mainShellContentHolders();
    EXPECT_EQ(names.first(), QStringLiteral("homeSectionsProvider"));
    EXPECT_EQ(names.last(), QStringLiteral("categoryPageProvider"));
    EXPECT_FALSE(names.contains(QStringLiteral("liveCatalogueProvider")));
    // The holders register themselves where they are defined, which this
    // program links as the app does.
    const std::initializer_list<const void*> linked{
        &homeSectionsProvider, &popularMoviesProvider, &moviesCatalogueProvider,  &categoryPageProvider,
        &browseProvider,       &genresProvider,        &platformProvidersProvider};
    static_cast<void>(linked);
    // Every name is known.
    ProviderContainer container(std::make_shared<ManualClock>());
    // Equal sizes mean that the names as a whole found as many holders as there are names.
    EXPECT_EQ(catalogueInvalidations(container, names).size(), names.size());
    // Checked one by one as well, since the total alone would not notice one name giving two
    // entries and another none, and so that a failure prints the name.
    for (const QString& name : names)
        EXPECT_EQ(catalogueInvalidations(container, {name}).size(), 1) << name.toStdString();
}

// The wired shell computes the matching share (a count over the whole
// catalogue) only once a source is matching.
TEST(MainShellWiring, TheMatchingShareIsComputedOnlyOnceASourceMatches) {
    installTranslations(QStringLiteral("en"));
    auto clock = std::make_shared<ManualClock>();
    // Captured by reference in the override below, so assigning it changes what the next
    // computation of the sources returns.
    QList<Source> listed{shellSource("a", clock->now(), false, false, true)};
    int shareComputations = 0;
    ProviderContainer container(
        clock,
        {sourcesProvider.overrideWith([&listed](Ref&) -> QCoro::Task<QList<Source>> {
             const QList<Source> copy = listed;
             co_return copy;
         }),
         tmdbEnrichmentProgressProvider.overrideWith([&shareComputations](Ref&) -> QCoro::Task<double> {
             ++shareComputations;
             co_return 0.25;
         }),
         syncProgressStreamProvider.overrideWithValue(std::nullopt),
         currentProfileProvider.overrideWith([](Ref&) -> QCoro::Task<Profile> {
             co_return Profile::fromJson(QJsonObject{
                 {QStringLiteral("id"), QStringLiteral("p1")},
                 {QStringLiteral("name"), QStringLiteral("Ada")},
                 {QStringLiteral("created_at"), QStringLiteral("2026-01-01T00:00:00Z")},
             });
         })});
    // Declared after the container and therefore destroyed before it, so the model it owns goes
    // while the providers it reads still exist.
    QObject owner;
    MainShellModel* shell = makeMainShellModel(
        container, [](QString) {}, &owner);
    // The providers finish over several turns of the event loop. A fixed number of turns is used
    // because "was never computed" offers no condition to wait for.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(shareComputations, 0);
    EXPECT_FALSE(shell->showTmdbBanner());

    listed = {shellSource("a", clock->now(), false, true, false)};
    // The container keeps the sources it has computed, so the changed list goes unseen until the
    // provider is invalidated.
    container.invalidate(sourcesProvider);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(shell->showTmdbBanner());
    // Several refreshes may happen while the values arrive, but the share is computed once.
    EXPECT_EQ(shareComputations, 1);
    // The share that arrives after the first read reaches the banner.
    EXPECT_EQ(shell->tmdbLabel(), QStringLiteral("Enriching artwork… 25%"));
}

TEST(InitialSyncWaitingTest, MessagesRotateEveryTwoSecondsInFrench) {
    installTranslations(QStringLiteral("es"));
    auto clock = std::make_shared<ManualClock>();
    InitialSyncWaitingModel waiting(clock);
    EXPECT_EQ(waiting.message(), QStringLiteral("Chargement de votre catalogue…"));
    // Four seconds are two full periods, yet the index stays at 0: with neither flag set there is
    // nothing to rotate.
    clock->advance(std::chrono::seconds(4));
    EXPECT_EQ(waiting.messageIndex(), 0);
    EXPECT_EQ(waiting.title(), QStringLiteral("Votre catalogue arrive"));

    // TMDB only: its two messages in turn.
    waiting.setTmdbMatching(true);
    EXPECT_EQ(waiting.message(), QStringLiteral("On récupère aussi les affiches et les infos TMDB…"));
    clock->advance(std::chrono::seconds(2));
    EXPECT_EQ(waiting.message(), QStringLiteral("Les visuels et résumés arrivent en arrière-plan…"));
    // With two messages the index goes from 0 to 1 and back to 0, two seconds apart.
    clock->advance(std::chrono::seconds(2));
    EXPECT_EQ(waiting.messageIndex(), 0);

    waiting.setContentSyncing(true);
    EXPECT_EQ(initialSyncWaitingMessages(true, true).size(), 5);
    // Starting at index 0, four periods reach index 4, the last of the five messages.
    for (int i = 0; i < 4; ++i)
        clock->advance(std::chrono::seconds(2));
    EXPECT_EQ(waiting.messageIndex(), 4);
    // The list shrinks under the index: back to the first.
    waiting.setTmdbMatching(false);
    EXPECT_EQ(waiting.messageIndex(), 0);
    // The first message depends on the flags: with content syncing alone it differs from the one
    // shown before any flag was set.
    EXPECT_EQ(waiting.message(), QStringLiteral("On prépare vos films et séries…"));
    installTranslations(QStringLiteral("en"));
}

}  // namespace
}  // namespace tavix
