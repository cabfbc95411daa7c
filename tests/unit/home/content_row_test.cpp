/*
 * Checks how a content row limits its cards, offers the rest and routes taps, and what the sheet
 * of an announced title displays. ContentRowModel derives its cards and its row end from the
 * channel list, the cap, the TV flag and the expanded state. A tap is resolved against the shown
 * cards and leaves the model as one of three signals, which the tests catch with spies. The sheet
 * model is filled from a plain map and picks its title by language.
 */
#include <gtest/gtest.h>
#include <QSignalSpy>

#include "core/home/coming_soon_sheet_model.h"
#include "core/home/content_row_model.h"
#include "core/home/home_card_tap.h"
#include "core/widgets/channel_value.h"

namespace tavix {
namespace {

// The id is part of the name, so the title sent with a signal can be traced to its card.
Channel rowChannel(const QString& id, const QString& type) {
    return Channel(id, QStringLiteral("s1"), QStringLiteral("Title ") + id, QString(), type,
                   QDateTime::fromMSecsSinceEpoch(0, Qt::UTC));
}

QList<Channel> rowChannels(int count, const QString& type = QStringLiteral("movie")) {
    QList<Channel> channels;
    for (int i = 0; i < count; ++i)
        channels << rowChannel(QStringLiteral("c%1").arg(i), type);
    return channels;
}

// Keeps the order of the list, so a comparison also checks the zapping order. Each value must hold
// a ChannelValue whose channel is set.
QStringList rowIdsOf(const QVariantList& values) {
    QStringList ids;
    for (const QVariant& value : values)
        ids << value.value<ChannelValue>().channel->id();
    return ids;
}

TEST(ContentRowModelTest, CapSeeAllCardAndRowEndTable) {
    struct Case {
        const char* what;
        int channels;
        int maxCount;
        bool tv;
        int shown;
        bool button;
        bool card;
        int rowEnd;
    };
    // The row end is the index of the last shown card: 20 cards give 19. It is -1 when the row is
    // empty or when the TV layout adds a See all card after the channels. A cap of 0 means no cap,
    // so all 21 are shown.
    const QList<Case> cases{
        {"cap equal to the count", 20, 20, false, 20, false, false, 19},
        {"one over the cap", 21, 20, false, 20, true, false, 19},
        {"one over the cap on TV", 21, 20, true, 20, false, true, -1},
        {"no cap on TV", 21, 0, true, 21, false, false, 20},
        {"empty row", 0, 20, true, 0, false, false, -1},
    };
    for (const Case& c : cases) {
        ContentRowModel row;
        row.setChannelList(rowChannels(c.channels));
        row.setMaxCount(c.maxCount);
        row.setTvLayout(c.tv);
        EXPECT_EQ(row.shownChannels().size(), c.shown) << c.what;
        EXPECT_EQ(row.showSeeAllButton(), c.button) << c.what;
        EXPECT_EQ(row.showSeeAllCard(), c.card) << c.what;
        EXPECT_EQ(row.rowEndIndex(), c.rowEnd) << c.what;
    }
}

TEST(ContentRowModelTest, SeeAllExpandsInPlaceUnlessTheCallerActs) {
    ContentRowModel row;
    row.setChannelList(rowChannels(21));
    row.setMaxCount(20);
    row.seeAll();
    EXPECT_TRUE(row.expanded());
    EXPECT_EQ(row.shownChannels().size(), 21);
    EXPECT_FALSE(row.showSeeAllButton());
    // Expansion belongs to the row and not to the list: with the cap still at 20, all 30 new
    // channels are shown.
    row.setChannelList(rowChannels(30));
    EXPECT_EQ(row.shownChannels().size(), 30) << "a new list keeps the row expanded";

    ContentRowModel withAction;
    withAction.setChannelList(rowChannels(21));
    withAction.setMaxCount(20);
    // With an action of the caller's own, seeAll only emits the signal. The row stays at 20 cards
    // because the caller decides what happens next.
    withAction.setHasSeeAllAction(true);
    QSignalSpy requested(&withAction, &ContentRowModel::seeAllRequested);
    withAction.seeAll();
    EXPECT_EQ(requested.count(), 1);
    EXPECT_FALSE(withAction.expanded());
    EXPECT_EQ(withAction.shownChannels().size(), 20);
}

TEST(ContentRowModelTest, ALiveCardZapsThroughTheShownLiveChannelsOnly) {
    QList<Channel> mixed{rowChannel("l1", "live"), rowChannel("m1", "movie"), rowChannel("l2", "live"),
                         rowChannel("coming_soon_7", "movie"), rowChannel("l3", "live")};
    ContentRowModel row;
    row.setChannelList(mixed);
    // A cap of 4 leaves l1, m1, l2 and coming_soon_7 on show and cuts off l3 at index 4.
    row.setMaxCount(4);
    QSignalSpy live(&row, &ContentRowModel::liveRequested);
    QSignalSpy sheet(&row, &ContentRowModel::comingSoonRequested);
    QSignalSpy detail(&row, &ContentRowModel::detailRequested);

    row.tap(2);
    ASSERT_EQ(live.count(), 1);
    // The signal carries the tapped channel, the list to zap through and the title, in that order.
    // The zap list leaves out m1 because it isn't live.
    EXPECT_EQ(live.at(0).at(0).value<ChannelValue>().channel->id(), QStringLiteral("l2"));
    EXPECT_EQ(rowIdsOf(live.at(0).at(1).toList()), (QStringList{"l1", "l2"})) << "l3 lies beyond the cap";
    EXPECT_EQ(live.at(0).at(2).toString(), QStringLiteral("Title l2"));

    // This card has the type movie, just like m1, so it is the id that sends it to the sheet.
    row.tap(3);
    EXPECT_EQ(sheet.count(), 1) << "an announced title opens its sheet, never a detail page";
    row.tap(1);
    ASSERT_EQ(detail.count(), 1);
    EXPECT_EQ(detail.at(0).at(0).toString(), QStringLiteral("/channel/m1"));
    // Index 4 is valid in the full list but not among the shown cards, so the bounds follow the
    // cap.
    row.tap(4);
    row.tap(-1);
    EXPECT_EQ(live.count() + sheet.count() + detail.count(), 3) << "taps outside the shown cards do nothing";
}

TEST(ComingSoonSheetModelTest, ShowsWhatTheTitleHas) {
    ComingSoonSheetModel sheet;
    // Only the basic fields are given. An absent year or rating must give an empty text, not a
    // zero.
    sheet.setChannel(QVariantMap{{"id", "coming_soon_1"},
                                 {"source_id", ""},
                                 {"name", "Bare"},
                                 {"type", "movie"},
                                 {"created_at", "2026-01-01T00:00:00Z"}});
    EXPECT_EQ(sheet.title(), QStringLiteral("Bare"));
    EXPECT_TRUE(sheet.posterUrl().isEmpty());
    EXPECT_TRUE(sheet.yearText().isEmpty());
    EXPECT_TRUE(sheet.ratingText().isEmpty());
    EXPECT_TRUE(sheet.description().isEmpty());

    // The same model is filled a second time, so the new map has to replace what the bare title
    // left behind.
    sheet.setChannel(QVariantMap{{"id", "coming_soon_2"},
                                 {"source_id", ""},
                                 {"name", "Full"},
                                 {"type", "movie"},
                                 {"created_at", "2026-01-01T00:00:00Z"},
                                 {"tmdb_title", "Full"},
                                 {"tmdb_title_fr", "Plein"},
                                 {"tmdb_poster_url", "https://p/full.jpg"},
                                 {"tmdb_year", 2027},
                                 {"tmdb_rating", 8},
                                 {"tmdb_overview", "Soon."}});
    // The language changes after the channel is set, so the title has to be worked out again:
    // tmdb_title_fr now wins over tmdb_title.
    sheet.setLanguage(QStringLiteral("fr"));
    EXPECT_EQ(sheet.title(), QStringLiteral("Plein"));
    EXPECT_EQ(sheet.posterUrl(), QStringLiteral("https://p/full.jpg"));
    EXPECT_EQ(sheet.yearText(), QStringLiteral("2027"));
    EXPECT_EQ(sheet.ratingText(), QStringLiteral("8.0")) << "always one decimal";
    EXPECT_EQ(sheet.description(), QStringLiteral("Soon."));
}

}  // namespace
}  // namespace tavix
