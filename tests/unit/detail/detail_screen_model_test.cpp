#include <gtest/gtest.h>

#include <QJsonArray>

#include "core/detail/channel_detail_screen_model.h"
#include "core/widgets/channel_value.h"

namespace tavix::test {
namespace {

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

struct ScreenModelHarness {
    AsyncValue<ChannelDetail> page;
    QJsonObject detail;
    ChannelQualityVariants copies;
    QList<Channel> similar;
    std::optional<CollectionPayload> collection;
    QList<CastMember> cast;
    QStringList pushed;
    int retries = 0;

    std::unique_ptr<ChannelDetailScreenModel> make(const QString& language = QStringLiteral("en")) {
        ChannelDetailScreenInputs inputs;
        inputs.page = [this] { return page; };
        inputs.detail = [this] { return AsyncValue<QJsonObject>::data(detail); };
        inputs.copies = [this] { return AsyncValue<ChannelQualityVariants>::data(copies); };
        inputs.similar = [this] { return AsyncValue<QList<Channel>>::data(similar); };
        inputs.collection = [this] { return AsyncValue<std::optional<CollectionPayload>>::data(collection); };
        inputs.cast = [this] { return AsyncValue<QList<CastMember>>::data(cast); };
        inputs.retry = [this] { ++retries; };
        inputs.push = [this](QString address) { pushed.append(address); };
        auto model =
            std::make_unique<ChannelDetailScreenModel>(std::move(inputs), QStringLiteral("f1"), language);
        model->refresh();
        return model;
    }
};

TEST(ChannelDetailScreenModelTest, LoadingAndErrorComeFromThePageHolder) {
    ScreenModelHarness h;
    auto model = h.make();
    EXPECT_EQ(model->status(), "loading");
    EXPECT_EQ(model->heroTag(), "channel-f1");

    h.page =
        AsyncValue<ChannelDetail>().toError(std::make_exception_ptr(std::runtime_error("gone")), "Not found");
    model->refresh();
    EXPECT_EQ(model->status(), "error");
    EXPECT_EQ(model->errorText(), "Not found");
    model->retry();
    EXPECT_EQ(h.retries, 1);
}

TEST(ChannelDetailScreenModelTest, DetailTextsOverlayTheCatalogueRecordInTheInterfaceLanguage) {
    ScreenModelHarness h;
    h.page = AsyncValue<ChannelDetail>::data(ChannelDetail{detailModelFilm("f1", 949)});
    auto plain = h.make();
    EXPECT_EQ(plain->title(), "Heat");
    EXPECT_EQ(plain->year(), "1995");
    EXPECT_EQ(plain->rating(), "7.0");
    EXPECT_TRUE(plain->overview().isEmpty());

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
    auto french = h.make("fr");
    EXPECT_EQ(french->title(), "Heat (FR)");
    EXPECT_EQ(french->overview(), "Polar.");
    EXPECT_EQ(french->genres(), QStringList{"Policier"});
}

TEST(ChannelDetailScreenModelTest, CopiesAreLabelledWithTheShownOneFirst) {
    ScreenModelHarness h;
    h.page = AsyncValue<ChannelDetail>::data(ChannelDetail{detailModelFilm("f1", 949)});
    QualityVariant copy;
    copy.channelId = "f2";
    copy.quality = "4K";
    copy.rawName = "Heat 4K MULTI";
    copy.languageTag = "MULTI";
    h.copies.variants = {copy};
    h.copies.ownRawName = "Heat 1080p VF";
    auto model = h.make();

    const QVariantList copies = model->copies();
    ASSERT_EQ(copies.size(), 2);
    EXPECT_EQ(copies.at(0).toMap().value("channelId").toString(), "f1");
    EXPECT_TRUE(copies.at(0).toMap().value("current").toBool());
    EXPECT_EQ(copies.at(0).toMap().value("label").toString(), "1080p");
    EXPECT_EQ(copies.at(1).toMap().value("label").toString(), "4K");

    h.copies = {};
    EXPECT_TRUE(h.make()->copies().isEmpty()) << "no other copy: no choice shown";
}

TEST(ChannelDetailScreenModelTest, CardsOpenTheirRoutes) {
    ScreenModelHarness h;
    h.page = AsyncValue<ChannelDetail>::data(ChannelDetail{detailModelFilm("f1", 949)});
    Channel::Details tmdb;
    tmdb.tmdbId = 77;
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
    model->openSimilar(7);

    EXPECT_EQ(h.pushed,
              (QStringList{"/detail/series/77", "/channel/local-9", "/detail/movie/3", "/actor/31"}));
    EXPECT_EQ(model->collectionName(), "Saga");
    EXPECT_EQ(model->similar().size(), 3);
}

}  // namespace
}  // namespace tavix::test
