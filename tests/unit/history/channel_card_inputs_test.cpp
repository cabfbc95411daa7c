/*
 * Checks how ChannelCardModel gets progress, the watched mark, the source label and the heart from
 * a HolderChannelCardInputs that reads a container's providers. The fixture seeds sources, history
 * and an empty favourites list. Cards are then built with nothing but an item and the shared
 * inputs, and update as the providers load or change. The last test compares this with an entry
 * set on the card by hand.
 */
#include <gtest/gtest.h>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

#include "core/widgets/channel_card_model.h"
#include "fakes/backend/fake_favorite_routes.h"
#include "history_harness.h"
#include "providers/channel_card_inputs.h"
#include "providers/favorite_providers.h"
#include "providers/history_providers.h"
#include "wait_for.h"

namespace tavix {
namespace {

using test::channelJson;
using test::historyRow;

Channel cardItem(const QString& id, const QString& type, std::optional<qint64> tmdbId,
                 const QString& sourceId = QStringLiteral("A")) {
    // The source id is overwritten here so that two copies of one title can sit in different
    // sources, as "film" in A and "film-b" in B do.
    QJsonObject json = channelJson(id, type, tmdbId);
    json.insert(QStringLiteral("source_id"), sourceId);
    return Channel::fromJson(json);
}

// Cards handed only their item, reading the rest from the history, source
// and favourites holders of a container over the fake backend.
class ChannelCardInputsTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.sources = {test::makeSource(QStringLiteral("A")), test::makeSource(QStringLiteral("B"))};
        h.makeContainer();
        // The two rows sit on either side of the watched limit: 50 of 100 seconds shows a bar at
        // 0.5, while 99 of 100 counts as watched and shows no bar.
        h.routes().setHistory(h.profileId,
                              QJsonArray{historyRow("film", "movie", 603, 50, 100, "2026-02-01T09:00:00Z"),
                                         historyRow("done", "movie", 604, 99, 100, "2026-02-01T08:00:00Z")});
        h.backend.favorites().setVirtualFavorites(h.profileId, QJsonArray{});
    }

    // The model receives a plain pointer to the source, so the source has to outlive the card or
    // be detached first. Declaring inputs before the cards gives that order.
    std::unique_ptr<ChannelCardModel> card(const Channel& item, ChannelCardInputsSource& source) {
        auto model = std::make_unique<ChannelCardModel>();
        model->setLanguage(QStringLiteral("en"));
        model->setChannel(item);
        model->setInputsSource(&source);
        return model;
    }

    test::HistoryHarness h;
};

TEST_F(ChannelCardInputsTest, CardsShowTheirHistorySourceAndFavouriteFromTheHolders) {
    HolderChannelCardInputs inputs(*h.container);
    auto film = card(cardItem("film", "movie", 603), inputs);
    // Another copy of the same title, watched under another id.
    auto copy = card(cardItem("film-b", "movie", 603, QStringLiteral("B")), inputs);
    auto done = card(cardItem("done", "movie", 604), inputs);
    auto fresh = card(cardItem("coming_soon_605", "movie", 605), inputs);

    ASSERT_TRUE(QTest::qWaitFor([&] { return film->showProgressBar(); }, 5000))
        << "the history never arrived";
    EXPECT_DOUBLE_EQ(film->progressValue(), 0.5);
    EXPECT_TRUE(copy->showProgressBar()) << "a copy of a title in progress shows its progress";
    EXPECT_DOUBLE_EQ(copy->progressValue(), 0.5);
    EXPECT_TRUE(done->watched());
    EXPECT_FALSE(done->showProgressBar());
    EXPECT_FALSE(fresh->showProgressBar());

    // Two active sources: each card names its own.
    EXPECT_TRUE(film->showSourceLabel());
    EXPECT_EQ(film->sourceLabel(), QStringLiteral("A"));
    EXPECT_EQ(copy->sourceLabel(), QStringLiteral("B"));

    test::waitFor(h.container->future(favoritesListProvider));
    EXPECT_TRUE(fresh->showHeart());
    EXPECT_FALSE(fresh->favorite());
    // The spies start after the favourites have loaded, so they count redraws caused by the add
    // below and not those of the first load.
    QSignalSpy freshRedrawn(fresh.get(), &ChannelCardModel::factsChanged);
    QSignalSpy filmRedrawn(film.get(), &ChannelCardModel::factsChanged);
    // The add names title 605, which is the fresh card's and not the film's 603. The heart is
    // checked with no wait in between, so the change has to reach the card within this call.
    h.container->notifier(favoritesListProvider).optimisticAddTmdb(605, QStringLiteral("movie"));
    EXPECT_TRUE(fresh->favorite()) << "the heart fills as the list changes";
    EXPECT_EQ(freshRedrawn.count(), 1);
    EXPECT_EQ(filmRedrawn.count(), 0) << "a card whose own state did not change is not redrawn";
}

TEST_F(ChannelCardInputsTest, ACardWithoutASourceKeepsWhatItsScreenGives) {
    auto model = std::make_unique<ChannelCardModel>();
    model->setChannel(cardItem("film", "movie", 603));
    // The entry gives 30 / 100 = 0.3, deliberately different from the 0.5 in the seeded history,
    // so the value shows which of the two is in use.
    model->setHistoryEntry(QVariantMap{{"progressSeconds", 30}, {"durationSeconds", 100}});
    EXPECT_DOUBLE_EQ(model->progressValue(), 0.3);

    HolderChannelCardInputs inputs(*h.container);
    model->setInputsSource(&inputs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->progressValue() == 0.5; }, 5000))
        << "with a source the holders' entry wins";
    // Going back to 0.3 shows that the source hides the hand-set entry without overwriting it. It
    // also drops the pointer to inputs, which is destroyed before the model.
    model->setInputsSource(nullptr);
    EXPECT_DOUBLE_EQ(model->progressValue(), 0.3);
}

}  // namespace
}  // namespace tavix
