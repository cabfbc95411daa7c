/*
 * Checks what a ChannelDetailScreenModel shows and does for one title, with its holders and
 * actions replaced by fields, lists and counters. A test fills the harness, and make wires the
 * callbacks, builds the model and refreshes it once, so its getters can be checked at once.
 * Actions on the model come back through the callbacks and leave their trace in lists such as
 * toggles, snacks, pushed and events. Most of the page's texts come from two layers, the catalogue
 * record and the loaded detail on top of it, so tests vary one while the other stays fixed.
 */
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>
#include <QJsonArray>
#include <stdexcept>

#include "l10n/translations.h"

#include "core/detail/channel_detail_screen_model.h"
#include "core/widgets/channel_value.h"

namespace tavix::test {
namespace {

// The record carries its own title, year, rating and quality, so a test can tell whether a text
// came from here or from the detail. An absent TMDB id and an id of 0 are different cases.
Channel detailModelFilm(const QString& id, std::optional<qint64> tmdbId) {
    Channel::Details d;
    d.tmdbId = tmdbId;
    d.tmdbTitle = QStringLiteral("Heat");
    d.tmdbYear = 1995;
    d.tmdbRating = 7.0;
    d.quality = QStringLiteral("1080p");
    return Channel(id, QStringLiteral("A"), QStringLiteral("Heat"), QString(), QStringLiteral("movie"),
                   QDateTime::fromSecsSinceEpoch(0), d);
}

// The callbacks point back into this struct, so it has to outlive the models it makes; the tests
// declare it first for that reason.
struct ScreenModelHarness {
    // Default-constructed, this is the loading state.
    AsyncValue<ChannelDetail> page;
    // Absent: the detail is still loading (or failed).
    std::optional<QJsonObject> detail = QJsonObject();
    ChannelQualityVariants copies;
    QList<Channel> similar;
    std::optional<CollectionPayload> collection;
    QList<CastMember> cast;
    QStringList pushed;
    int retries = 0;
    int pullRefreshes = 0;
    // Seconds already watched; the progress input is built from this number on each call.
    qint64 progressSeconds = 0;
    AsyncValue<FavoritesList> favorites = AsyncValue<FavoritesList>::data({});
    QStringList toggles;
    bool toggleFails = false;
    QSet<QString> dismissed;
    bool dismissFails = false;
    QList<std::pair<QString, int>> snacks;
    QStringList copied;
    QList<TmdbVideo> videos;
    QStringList events;
    // This address and openedByTmdb are copied into the inputs by make. Changing them later does
    // not reach an existing model, unlike the fields read through callbacks, so a test has to call
    // make again.
    QString webBaseUrl;
    bool openedByTmdb = false;

    std::unique_ptr<ChannelDetailScreenModel> make(const QString& language = QStringLiteral("en")) {
        ChannelDetailScreenInputs inputs;
        inputs.page = [this] { return page; };
        // A missing detail becomes a default-constructed state, while an empty object counts as
        // loaded without any fields.
        inputs.detail = [this] {
            return detail ? AsyncValue<QJsonObject>::data(*detail) : AsyncValue<QJsonObject>();
        };
        inputs.copies = [this] { return AsyncValue<ChannelQualityVariants>::data(copies); };
        inputs.similar = [this] { return AsyncValue<QList<Channel>>::data(similar); };
        inputs.collection = [this] { return AsyncValue<std::optional<CollectionPayload>>::data(collection); };
        inputs.cast = [this] { return AsyncValue<QList<CastMember>>::data(cast); };
        inputs.retry = [this] { ++retries; };
        inputs.pullRefresh = [this] { ++pullRefreshes; };
        inputs.progress = [this] {
            return AsyncValue<ChannelProgress>::data(ChannelProgress({.progressSeconds = progressSeconds}));
        };
        inputs.favorites = [this] { return favorites; };
        // The attempt is recorded before the failure is thrown, so a refused toggle can still be
        // checked. The body reaches the harness through the lambda's capture and does not suspend;
        // with a co_await added, the lambda would have to live until the task ends.
        inputs.toggleFavoriteChannel = [this](Channel channel) -> QCoro::Task<bool> {
            toggles.append(QStringLiteral("channel:") + channel.id());
            if (toggleFails)
                throw std::runtime_error("refused");
            co_return true;
        };
        inputs.toggleFavoriteTmdb = [this](qint64 tmdbId, QString type) -> QCoro::Task<bool> {
            toggles.append(QStringLiteral("tmdb:%1:%2").arg(tmdbId).arg(type));
            if (toggleFails)
                throw std::runtime_error("refused");
            co_return true;
        };
        // The key is the type followed by the id, such as movie949. Dismiss and undismiss must
        // build it in the same way, or the lookup would miss.
        inputs.isDismissed = [this](qint64 tmdbId, QString type) {
            return dismissed.contains(type + QString::number(tmdbId));
        };
        // The failure comes before the insert, so a refused dismissal leaves the set unchanged.
        inputs.dismiss = [this](qint64 tmdbId, QString type) -> QCoro::Task<void> {
            if (dismissFails)
                throw std::runtime_error("offline");
            dismissed.insert(type + QString::number(tmdbId));
            co_return;
        };
        inputs.undismiss = [this](qint64 tmdbId, QString type) -> QCoro::Task<void> {
            dismissed.remove(type + QString::number(tmdbId));
            co_return;
        };
        inputs.showSnack = [this](QString text, int ms) { snacks.append({text, ms}); };
        inputs.copyText = [this](QString text) { copied.append(text); };
        inputs.videos = [this] { return AsyncValue<QList<TmdbVideo>>::data(videos); };
        // Opening and resetting write to the same list, which makes their order visible to the
        // test.
        inputs.openUrl = [this](QUrl url) {
            events.append(QStringLiteral("open ") + url.toString());
            return true;
        };
        inputs.resetVideoPreference = [this] { events.append(QStringLiteral("reset")); };
        inputs.webBaseUrl = webBaseUrl;
        inputs.openedByTmdb = openedByTmdb;
        inputs.push = [this](QString address) { pushed.append(address); };
        auto model =
            std::make_unique<ChannelDetailScreenModel>(std::move(inputs), QStringLiteral("f1"), language);
        // Without this first refresh the tests would have to call it themselves before reading a
        // getter.
        model->refresh();
        return model;
    }
};

TEST(ChannelDetailScreenModelTest, LoadingAndErrorComeFromThePageHolder) {
    ScreenModelHarness h;
    auto model = h.make();
    EXPECT_EQ(model->status(), "loading");
    EXPECT_EQ(model->heroTag(), "channel-f1");

    // The page shows a fixed text of its own; neither the exception's gone nor the message Not
    // found reaches it.
    h.page =
        AsyncValue<ChannelDetail>().toError(std::make_exception_ptr(std::runtime_error("gone")), "Not found");
    model->refresh();
    EXPECT_EQ(model->status(), "error");
    EXPECT_EQ(model->errorText(), "Failed to load content details");
    // Retry is only counted here; the page state does not change by itself.
    model->retry();
    EXPECT_EQ(h.retries, 1);
}

TEST(ChannelDetailScreenModelTest, DetailTextsOverlayTheCatalogueRecordInTheInterfaceLanguage) {
    ScreenModelHarness h;
    h.page = AsyncValue<ChannelDetail>::data(ChannelDetail{detailModelFilm("f1", 949)});
    // The detail is an empty object at this point, so the title, year and rating come from the
    // record. The rating keeps one decimal even for a whole number.
    auto plain = h.make();
    EXPECT_EQ(plain->title(), "Heat");
    EXPECT_EQ(plain->year(), "1995");
    EXPECT_EQ(plain->rating(), "7.0");
    EXPECT_TRUE(plain->overview().isEmpty());

    // The numbers are chosen for their rounding: the year 1996.7 is cut to 1996, the rating 8.26
    // is rounded to 8.3, and 170 minutes become 2h 50min.
    h.detail = QJsonObject{{"title", "Heat (EN)"},
                           {"title_fr", "Heat (FR)"},
                           {"overview", "Crime."},
                           {"overview_fr", "Polar."},
                           {"year", 1996.7},
                           {"rating", 8.26},
                           {"runtime", 170},
                           {"genres", QJsonArray{"Crime", "Drama"}},
                           {"genres_fr", QJsonArray{"Policier"}},
                           {"backdrop_url", "http://img/b.jpg"},
                           {"certification", "16"}};
    auto english = h.make("en");
    EXPECT_EQ(english->title(), "Heat (EN)");
    EXPECT_EQ(english->overview(), "Crime.");
    EXPECT_EQ(english->year(), "1996");
    EXPECT_EQ(english->rating(), "8.3");
    EXPECT_EQ(english->runtime(), "2h 50min");
    EXPECT_EQ(english->genres(), (QStringList{"Crime", "Drama"}));
    EXPECT_EQ(english->backdropUrl(), "http://img/b.jpg");
    // With fr the model takes the fields ending in _fr. The genres are replaced and not merged:
    // one French entry stands where English has two.
    auto french = h.make("fr");
    EXPECT_EQ(french->title(), "Heat (FR)");
    EXPECT_EQ(french->overview(), "Polar.");
    EXPECT_EQ(french->genres(), QStringList{"Policier"});
    EXPECT_TRUE(english->logoUrl().isEmpty()) << "the logo comes from the detail only";

    // A detail without genres shows none; a detail not there shows the record's.
    h.detail = QJsonObject{{"title", "Heat (EN)"}};
    EXPECT_TRUE(h.make()->genres().isEmpty());
    // With the detail gone, the title falls back from Heat (EN) to the record's Heat.
    h.detail.reset();
    auto waiting = h.make();
    EXPECT_EQ(waiting->title(), "Heat");
    EXPECT_TRUE(waiting->logoUrl().isEmpty());
}

TEST(ChannelDetailScreenModelTest, KindDecidesActionsAndSections) {
    ScreenModelHarness h;
    h.webBaseUrl = "https://tavix.example";
    h.page = AsyncValue<ChannelDetail>::data(ChannelDetail{detailModelFilm("f1", 949)});
    auto film = h.make();
    EXPECT_EQ(film->kind(), "film");
    EXPECT_FALSE(film->tmdbOnly()) << "a catalogue route is never TMDB-only";
    EXPECT_EQ(film->primaryAction(), "play");
    EXPECT_TRUE(film->showsMoreButton());
    EXPECT_TRUE(film->moreEntries().contains("share"));
    // The link is the web address followed by /detail/, the type and the TMDB id.
    EXPECT_EQ(film->shareLink(), "https://tavix.example/detail/movie/949");
    EXPECT_TRUE(film->showsTmdbSections());

    // Sharing needs a web address: without one both the menu entry and the link disappear.
    h.webBaseUrl.clear();
    EXPECT_FALSE(h.make()->moreEntries().contains("share"));
    EXPECT_TRUE(h.make()->shareLink().isEmpty());

    // Opened by its TMDB identity, the same film loses the play action and the whole menu but
    // keeps the TMDB sections and similar titles.
    h.openedByTmdb = true;
    h.page = AsyncValue<ChannelDetail>::data(ChannelDetail{detailModelFilm("tmdb:949", 949)});
    auto tmdbOnly = h.make();
    EXPECT_TRUE(tmdbOnly->tmdbOnly());
    EXPECT_EQ(tmdbOnly->primaryAction(), "none");
    EXPECT_FALSE(tmdbOnly->showsMoreButton());
    EXPECT_TRUE(tmdbOnly->moreEntries().isEmpty());
    EXPECT_TRUE(tmdbOnly->showsTmdbSections());
    EXPECT_TRUE(tmdbOnly->showsSimilar());

    // The live channel has a TMDB id, 12, and still gets no TMDB sections, so the kind decides
    // before the id does. The web address was cleared above, so the missing share entry says
    // nothing about live channels.
    h.openedByTmdb = false;
    h.page = AsyncValue<ChannelDetail>::data(
        ChannelDetail{Channel("l1", "s", "News", "http://s/l.ts", "live", QDateTime::fromSecsSinceEpoch(0),
                              Channel::Details{.tmdbId = 12})});
    auto live = h.make();
    EXPECT_EQ(live->moreEntries(), (QStringList{"markWatched", "addToList", "notInterested"}));
    EXPECT_FALSE(live->showsTmdbSections());
    EXPECT_FALSE(live->showsSimilar());
    EXPECT_FALSE(live->notInterestedApplies());
}

TEST(ChannelDetailScreenModelTest, StickyBarOffersResumeOnlyForFilmsPastTenSeconds) {
    ScreenModelHarness h;
    h.page = AsyncValue<ChannelDetail>::data(ChannelDetail{detailModelFilm("f1", 949)});
    // Ten seconds is the last position without a resume text.
    h.progressSeconds = 10;
    EXPECT_EQ(h.make()->stickyResumeText(), "");
    // 3725 seconds are 3600 + 2 * 60 + 5, shown as 1:02:05 with padded minutes and seconds.
    h.progressSeconds = 3725;
    EXPECT_EQ(h.make()->stickyResumeText(), "Resume · 1:02:05");
    // The translations are installed for the whole process, while the model is still made with en,
    // so the word comes from the installed set and not from the model's language. English has to
    // be put back, or later checks of English texts would fail.
    installTranslations("fr");
    EXPECT_EQ(h.make()->stickyResumeText(), "Reprendre · 1:02:05");
    installTranslations("en");
    // The progress is still 3725 here, so the empty text is due to the series type alone.
    h.page = AsyncValue<ChannelDetail>::data(ChannelDetail{
        Channel("s1", "s", "Show", "", "series", QDateTime::fromSecsSinceEpoch(0), Channel::Details{})});
    EXPECT_EQ(h.make()->stickyResumeText(), "");
    // The limit is exclusive: at 320 of 800 the bar is hidden, one step further it shows.
    EXPECT_FALSE(h.make()->stickyBarVisible(320, 800));
    EXPECT_TRUE(h.make()->stickyBarVisible(321, 800));
}

TEST(ChannelDetailScreenModelTest, FavouriteFollowsTheListAndTogglesByKind) {
    ScreenModelHarness h;
    // An id of 0 is present but false as a number, so this catches a check that tests the value
    // instead of its presence. The favourite in the list matches by id 0 and type movie.
    h.page = AsyncValue<ChannelDetail>::data(ChannelDetail{detailModelFilm("f1", 0)});
    FavoritesList list;
    list.virtualFavorites = {VirtualFavorite("v", 0, "movie", std::nullopt, std::nullopt, 0)};
    h.favorites = AsyncValue<FavoritesList>::data(list);
    auto model = h.make();
    EXPECT_TRUE(model->isFavorite());
    model->toggleFavorite();
    EXPECT_EQ(h.toggles, QStringList{"tmdb:0:movie"}) << "a TMDB id of 0 still goes by TMDB identity";

    h.favorites = AsyncValue<FavoritesList>();
    EXPECT_FALSE(h.make()->isFavorite()) << "a list still loading holds nothing";

    h.toggles.clear();
    // Without a TMDB id the toggle goes by channel id. The single snack afterwards belongs to this
    // refused call, so the successful toggle before it showed none.
    h.page = AsyncValue<ChannelDetail>::data(ChannelDetail{detailModelFilm("f2", std::nullopt)});
    h.toggleFails = true;
    auto noTmdb = h.make();
    noTmdb->toggleFavorite();
    EXPECT_EQ(h.toggles, QStringList{"channel:f2"});
    ASSERT_EQ(h.snacks.size(), 1);
    EXPECT_EQ(h.snacks.at(0), (std::pair<QString, int>{"Failed to load content", 2000}));
}

TEST(ChannelDetailScreenModelTest, NotInterestedFlipsAndSaysSo) {
    ScreenModelHarness h;
    h.page = AsyncValue<ChannelDetail>::data(ChannelDetail{detailModelFilm("f1", 949)});
    auto model = h.make();
    ASSERT_TRUE(model->notInterestedApplies());
    EXPECT_FALSE(model->isDismissed());
    // The harness tasks finish without suspending, so the new state and the snack can be checked
    // on the next line without running the event loop.
    model->toggleNotInterested();
    EXPECT_TRUE(model->isDismissed());
    model->toggleNotInterested();
    EXPECT_FALSE(model->isDismissed());
    ASSERT_EQ(h.snacks.size(), 2);
    EXPECT_EQ(h.snacks.at(0), (std::pair<QString, int>{"Dismissed from recommendations", 2000}));
    EXPECT_EQ(h.snacks.at(1), (std::pair<QString, int>{"Back in recommendations", 2000}));

    // The title is not dismissed at this point, so the toggle takes the dismiss path and fails.
    // The state stays as it was, and the message is passed with a duration of 0 instead of 2000.
    h.dismissFails = true;
    model->toggleNotInterested();
    EXPECT_FALSE(model->isDismissed());
    EXPECT_EQ(h.snacks.last(), (std::pair<QString, int>{"Failed to load content", 0}));

    h.page = AsyncValue<ChannelDetail>::data(ChannelDetail{detailModelFilm("f2", std::nullopt)});
    auto without = h.make();
    EXPECT_FALSE(without->notInterestedApplies());
    // Earlier steps left snacks in the list, so the count is compared with its value before the
    // call.
    const qsizetype before = h.snacks.size();
    without->toggleNotInterested();
    EXPECT_EQ(h.snacks.size(), before) << "a title without TMDB id has no tile to tap";
}

TEST(ChannelDetailScreenModelTest, ShareCopiesTheTextAndPullRefreshReloads) {
    ScreenModelHarness h;
    h.webBaseUrl = "https://tavix.example";
    h.page = AsyncValue<ChannelDetail>::data(ChannelDetail{detailModelFilm("f1", 949)});
    auto model = h.make();
    model->share();
    // The shared text has two lines, the title in a sentence and then the link.
    EXPECT_EQ(h.copied, QStringList{"Check out Heat on Tavix:\nhttps://tavix.example/detail/movie/949"});
    ASSERT_EQ(h.snacks.size(), 1);
    EXPECT_EQ(h.snacks.at(0).first, "Share text copied to the clipboard");

    // A new model is needed here because the first one keeps the address it was made with.
    h.webBaseUrl.clear();
    h.make()->share();
    EXPECT_EQ(h.copied.size(), 1) << "no web address: nothing to share";

    // Pulling to refresh goes through its own callback, which is counted apart from retry.
    model->refreshPage();
    EXPECT_EQ(h.pullRefreshes, 1);
}

TEST(ChannelDetailScreenModelTest, CopiesAreLabelledWithTheShownOneFirst) {
    ScreenModelHarness h;
    h.page = AsyncValue<ChannelDetail>::data(ChannelDetail{detailModelFilm("f1", 949)});
    QualityVariant copy;
    copy.channelId = "f2";
    copy.quality = "4K";
    copy.rawName = "Heat 4K MULTI";
    copy.languageTag = "MULTI";
    // Only the other copy is listed here; the model puts the page's own copy in front, so one
    // variant gives two entries. The own entry has the route id f1 and is the one marked as
    // current.
    h.copies.variants = {copy};
    h.copies.ownRawName = "Heat 1080p VF";
    auto model = h.make();

    const QVariantList copies = model->copies();
    ASSERT_EQ(copies.size(), 2);
    EXPECT_EQ(copies.at(0).toMap().value("channelId").toString(), "f1");
    EXPECT_TRUE(copies.at(0).toMap().value("current").toBool());
    EXPECT_EQ(copies.at(0).toMap().value("label").toString(), "1080p");
    EXPECT_EQ(copies.at(1).toMap().value("label").toString(), "4K");

    // With no variants the list is empty and does not hold the own copy alone.
    h.copies = {};
    EXPECT_TRUE(h.make()->copies().isEmpty()) << "no other copy: no choice shown";
}

TEST(ChannelDetailScreenModelTest, VideosOpenOnlyWebAddresses) {
    ScreenModelHarness h;
    h.page = AsyncValue<ChannelDetail>::data(ChannelDetail{detailModelFilm("f1", 949)});
    // One web address and two others, a local file and a script, stand at positions 0 to 2. Only
    // the first may reach openUrl.
    h.videos = {TmdbVideo::fromJson(QJsonObject{{"id", "a"},
                                                {"name", "Trailer"},
                                                {"type", "Trailer"},
                                                {"url", "https://videos.example/watch?v=1"}}),
                TmdbVideo::fromJson(QJsonObject{
                    {"id", "b"}, {"name", "Local"}, {"type", "Clip"}, {"url", "file:///etc/passwd"}}),
                TmdbVideo::fromJson(QJsonObject{
                    {"id", "c"}, {"name", "Script"}, {"type", "Clip"}, {"url", "javascript:alert(1)"}})};
    auto model = h.make();
    model->openVideo(0, false);
    model->openVideo(1, false);
    model->openVideo(2, false);
    // With true as the second argument the preference is reset before the address is opened.
    model->openVideo(0, true);
    // Position 9 is past the end, and even with true it adds no reset, so the position is checked
    // first.
    model->openVideo(9, true);
    EXPECT_EQ(h.events, (QStringList{"open https://videos.example/watch?v=1", "reset",
                                     "open https://videos.example/watch?v=1"}));
}

TEST(ChannelDetailScreenModelTest, CardsOpenTheirRoutes) {
    ScreenModelHarness h;
    h.page = AsyncValue<ChannelDetail>::data(ChannelDetail{detailModelFilm("f1", 949)});
    Channel::Details tmdb;
    tmdb.tmdbId = 77;
    // Three kinds of card: one with a tmdb: id opens by type and TMDB id, the coming_soon_ one
    // opens nothing, and local-9 opens by its channel id although it has TMDB id 9 as well.
    h.similar = {Channel("tmdb:77", "", "Virtual", "", "series", QDateTime::fromSecsSinceEpoch(0), tmdb),
                 Channel("coming_soon_5", "", "Soon", "", "movie", QDateTime::fromSecsSinceEpoch(0)),
                 detailModelFilm("local-9", 9)};
    CollectionPayload collection;
    collection.name = "Saga";
    collection.parts = {Channel("tmdb:3", "", "Three", "", "movie", QDateTime::fromSecsSinceEpoch(0),
                                Channel::Details{.tmdbId = 3})};
    h.collection = collection;
    h.cast = {CastMember(31, "Pacino", "Hanna", std::nullopt, false)};
    auto model = h.make();

    for (int i = 0; i < 3; ++i)
        model->openSimilar(i);
    model->openCollectionPart(0);
    model->openCastMember(0);
    // Position 7 is past the end and is ignored. Of the six calls, this one and the coming_soon_
    // card push nothing, which leaves four addresses.
    model->openSimilar(7);

    EXPECT_EQ(h.pushed,
              (QStringList{"/detail/series/77", "/channel/local-9", "/detail/movie/3", "/actor/31"}));
    EXPECT_EQ(model->collectionName(), "Saga");
    // The coming_soon_ card is still listed; it just has no route to open.
    EXPECT_EQ(model->similar().size(), 3);
}

}  // namespace
}  // namespace tavix::test
