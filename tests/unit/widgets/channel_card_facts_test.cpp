/*
 * Checks what a channel card shows, worked out from a channel and a set of inputs such as the
 * current time, language, watch history and download state. The helpers build a plain film, a live
 * channel with a programme and neutral inputs, and each test changes just the fields its rule
 * depends on. Time is a fixed instant passed in with the inputs, so ages and progress come out the
 * same on each run. Films take their progress from history, live channels from the programme on
 * air.
 */
#include <gtest/gtest.h>

#include "core/widgets/channel_card_facts.h"

namespace tavix {
namespace {

// Channels and inputs are both built around this instant; mixing in the real time would shift ages
// and progress.
const QDateTime kNow = QDateTime::fromString(QStringLiteral("2026-01-05T12:00:00Z"), Qt::ISODate);

// Thirty days old by default, well past the 48 hours of the new badge, so that badge stays out of
// tests about other rules.
Channel film(QDateTime createdAt = kNow.addDays(-30), Channel::Details details = {}) {
    return Channel(QStringLiteral("m1"), QStringLiteral("s1"), QStringLiteral("Film"),
                   QStringLiteral("http://x/1"), QStringLiteral("movie"), createdAt, std::move(details));
}

Channel liveWithProgramme(const QDateTime& start, const QDateTime& end, const QString& title) {
    Channel::Details d;
    EpgProgram::Fields p;
    p.id = QStringLiteral("p1");
    p.title = title;
    p.startTime = start;
    p.endTime = end;
    // The programme goes in as the first argument, the one on air; the second stays empty.
    d.epg = ChannelEpg(EpgProgram(p), {});
    return Channel(QStringLiteral("l1"), QStringLiteral("s1"), QStringLiteral("News"),
                   QStringLiteral("http://x/l"), QStringLiteral("live"), kNow.addDays(-30), d);
}

ChannelCardInputs inputs() {
    ChannelCardInputs in;
    in.now = kNow;
    in.language = QStringLiteral("en");
    return in;
}

TEST(ChannelCardFactsTest, NewBadgeWithin48HoursUnlessWatched) {
    struct Case {
        qint64 hoursAgo;
        bool completed;
        bool showNew;
        bool watched;
    };
    // 47 and 49 hours lie on either side of the limit. The third film is one hour old but
    // completed, so watching it takes the badge away.
    const Case cases[] = {{47, false, true, false}, {49, false, false, false}, {1, true, false, true}};
    for (const Case& c : cases) {
        ChannelCardInputs in = inputs();
        if (c.completed)
            in.historyById = CardHistoryEntry{10, 100, true};
        const auto f = ChannelCardFacts::of(film(kNow.addSecs(-c.hoursAgo * 3600)), in);
        EXPECT_EQ(f.showNew, c.showNew) << c.hoursAgo << "h";
        EXPECT_EQ(f.watched, c.watched) << c.hoursAgo << "h";
    }
}

TEST(ChannelCardFactsTest, ProgressBarRules) {
    // The value is compared even where no bar is shown, since the two are decided separately.
    struct Case {
        std::optional<CardHistoryEntry> byId;
        std::optional<CardHistoryEntry> byTmdb;
        std::optional<qint64> tmdbId;
        bool bar;
        double value;
    };
    // A completed entry hides the bar yet keeps its 5000/6000. A duration of 0 or 0.5 gives no bar
    // and a value of 0, which avoids a division by zero and a ratio of 600. With both entries
    // present the one found by id wins: 1200/6000 = 0.2, not 0.1.
    const Case cases[] = {
        {CardHistoryEntry{300, 6000, false}, std::nullopt, std::nullopt, true, 0.05},
        {CardHistoryEntry{300, 0, false}, std::nullopt, std::nullopt, false, 0},
        {CardHistoryEntry{300, 0.5, false}, std::nullopt, std::nullopt, false, 0},
        {CardHistoryEntry{5000, 6000, true}, std::nullopt, std::nullopt, false, 5000.0 / 6000},
        // The TMDB entry stands in only when the id has none and a TMDB id exists.
        {std::nullopt, CardHistoryEntry{600, 6000, false}, 42, true, 0.1},
        {std::nullopt, CardHistoryEntry{600, 6000, false}, std::nullopt, false, 0},
        {CardHistoryEntry{1200, 6000, false}, CardHistoryEntry{600, 6000, false}, 42, true, 0.2},
        // Past the end: the bar is full, never beyond.
        {CardHistoryEntry{9000, 6000, false}, std::nullopt, std::nullopt, true, 1.0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        Channel::Details d;
        d.tmdbId = c.tmdbId;
        ChannelCardInputs in = inputs();
        in.historyById = c.byId;
        in.historyByTmdb = c.byTmdb;
        const auto f = ChannelCardFacts::of(film(kNow.addDays(-30), d), in);
        EXPECT_EQ(f.showProgressBar, c.bar) << "case " << i;
        // Compared with a tolerance because the ratios are not exact in binary.
        EXPECT_NEAR(f.progressValue, c.value, 1e-9) << "case " << i;
    }
}

TEST(ChannelCardFactsTest, LiveCardsUseTheProgrammeOnAirAndNoHistory) {
    // The programme started 900 s ago and has 2700 s left, so 900 / 3600 = 0.25 has passed. The
    // spaces around the title are there to be trimmed.
    const Channel live =
        liveWithProgramme(kNow.addSecs(-900), kNow.addSecs(2700), QStringLiteral(" Evening News "));
    ChannelCardInputs in = inputs();
    // A completed entry at half its length: had history counted for live cards, the card would
    // show as watched.
    in.historyById = CardHistoryEntry{10, 20, true};
    const auto f = ChannelCardFacts::of(live, in);
    EXPECT_TRUE(f.isLive);
    EXPECT_FALSE(f.watched);
    EXPECT_TRUE(f.showProgressBar);
    EXPECT_NEAR(f.progressValue, 0.25, 1e-9);
    EXPECT_EQ(f.programTitle, QStringLiteral("Evening News"));
    EXPECT_TRUE(cardNeedsClockTimer(live));
    EXPECT_FALSE(cardNeedsClockTimer(film()));
    // Live but without programme data, so there is no progress to draw and no reason for a timer
    // to refresh it.
    const Channel bare(QStringLiteral("l2"), QStringLiteral("s1"), QStringLiteral("Bare"), QString(),
                       QStringLiteral("live"), kNow);
    EXPECT_FALSE(cardNeedsClockTimer(bare));
    EXPECT_FALSE(ChannelCardFacts::of(bare, inputs()).showProgressBar);
}

TEST(ChannelCardFactsTest, RatingOneDecimalWithAFrenchComma) {
    Channel::Details d;
    // Rounds to 7.3, where cutting off the digits would give 7.2.
    d.tmdbRating = 7.26;
    ChannelCardInputs in = inputs();
    EXPECT_EQ(ChannelCardFacts::of(film(kNow, d), in).ratingText, QStringLiteral("7.3"));
    in.language = QStringLiteral("fr");
    EXPECT_EQ(ChannelCardFacts::of(film(kNow, d), in).ratingText, QStringLiteral("7,3"));
    // A rating of 0 is treated as no rating and leaves the text empty instead of showing "0.0".
    d.tmdbRating = 0;
    EXPECT_EQ(ChannelCardFacts::of(film(kNow, d), in).ratingText, QString());
}

TEST(ChannelCardFactsTest, SourceLabelOnlyWithSeveralSourcesAndAKnownName) {
    ChannelCardInputs in = inputs();
    // The name alone is not enough while there is a single source; the two conditions are switched
    // on one after the other.
    in.sourceName = QStringLiteral("Panel A");
    EXPECT_FALSE(ChannelCardFacts::of(film(), in).showSourceLabel);
    in.hasMultipleSources = true;
    const auto f = ChannelCardFacts::of(film(), in);
    EXPECT_TRUE(f.showSourceLabel);
    EXPECT_EQ(f.sourceLabel, QStringLiteral("Panel A"));
    // Several sources remain, but without a name there is nothing to print, so the label goes too.
    in.sourceName.reset();
    EXPECT_FALSE(ChannelCardFacts::of(film(), in).showSourceLabel);
}

TEST(ChannelCardFactsTest, DownloadOverlayOnlyWhileDownloading) {
    struct Case {
        const char* state;
        qint64 done;
        qint64 total;
        bool shown;
        const char* percent;
    };
    // The percentage needs both a total and some progress: 42 of 100 gives "42%", while 0 of 1000
    // or an unknown total of 0 shows the overlay without text. In the other states the counts are
    // ignored, even 100 of 100.
    const Case cases[] = {
        {"downloading", 0, 1000, true, ""}, {"downloading", 42, 100, true, "42%"},
        {"downloading", 10, 0, true, ""},   {"completed", 100, 100, false, ""},
        {"pending", 0, 0, false, ""},       {"failed", 5, 10, false, ""},
    };
    for (const Case& c : cases) {
        ChannelCardInputs in = inputs();
        in.download = CardDownload{QString::fromLatin1(c.state), c.done, c.total};
        const auto f = ChannelCardFacts::of(film(), in);
        EXPECT_EQ(f.showDownload, c.shown) << c.state << c.done;
        EXPECT_EQ(f.downloadPercentText, QString::fromLatin1(c.percent)) << c.state << c.done;
    }
    // Without download data the overlay stays hidden as well.
    EXPECT_FALSE(ChannelCardFacts::of(film(), inputs()).showDownload);
}

TEST(ChannelCardFactsTest, ComingSoonHeartNeedsATmdbId) {
    Channel::Details d;
    d.tmdbId = 77;
    // No source and no address, as the title cannot be played yet; the heart rests on the TMDB id
    // alone.
    const Channel soon(QStringLiteral("coming_soon_77"), QString(), QStringLiteral("Soon"), QString(),
                       QStringLiteral("movie"), kNow.addDays(-10), d);
    auto f = ChannelCardFacts::of(soon, inputs());
    EXPECT_TRUE(f.comingSoon);
    EXPECT_TRUE(f.showHeart);
    const Channel noTmdb(QStringLiteral("coming_soon_x"), QString(), QStringLiteral("Soon"), QString(),
                         QStringLiteral("movie"), kNow.addDays(-10));
    f = ChannelCardFacts::of(noTmdb, inputs());
    // Compared with the channel's own answer, so this test does not fix whether an id without a
    // number counts as coming soon.
    EXPECT_EQ(f.comingSoon, noTmdb.isComingSoon());
    EXPECT_FALSE(f.showHeart);
}

TEST(ChannelCardFactsTest, AccessibleLabelJoinsTheNonEmptyParts) {
    Channel::Details d;
    // Rounds to 8.0, and the decimal is kept in the label although it is zero.
    d.tmdbRating = 8.04;
    ChannelCardInputs in = inputs();
    // 1500 / 6000 gives the 25% in the label; the completed entry further down replaces the
    // percentage with "Watched".
    in.historyById = CardHistoryEntry{1500, 6000, false};
    EXPECT_EQ(ChannelCardFacts::of(film(kNow.addDays(-30), d), in).accessibleLabel,
              QStringLiteral("Film, movie, Rating 8.0, 25% watched"));
    in.historyById = CardHistoryEntry{6000, 6000, true};
    EXPECT_EQ(ChannelCardFacts::of(film(kNow.addDays(-30), d), in).accessibleLabel,
              QStringLiteral("Film, movie, Rating 8.0, Watched"));
    // The label is English even when the card speaks French.
    in.language = QStringLiteral("fr");
    EXPECT_TRUE(ChannelCardFacts::of(film(kNow.addDays(-30), d), in)
                    .accessibleLabel.contains(QStringLiteral("Rating 8.0")));
}

}  // namespace
}  // namespace tavix

namespace tavix {
namespace {

// Addresses come with the channel data, so the scheme decides: http and https pass, while local
// paths, resources, inline data and empty text give no poster.
TEST(ChannelCardFactsTest, PosterOnlyFromWebAddresses) {
    const std::vector<std::pair<QString, bool>> cases = {
        {"https://img.test/p.png", true},
        {"http://img.test/p.png", true},
        {"file:///dev/zero", false},
        {"/etc/passwd", false},
        {"qrc:/icon.png", false},
        {"data:image/png;base64,AAAA", false},
        {"", false},
    };
    for (const auto& [address, shown] : cases) {
        Channel::Details details;
        details.tmdbPosterUrl = address;
        const auto f = ChannelCardFacts::of(film(kNow, details), inputs());
        // The address is part of the message because the loop would not otherwise tell which case
        // failed.
        EXPECT_EQ(f.posterUrl.has_value(), shown) << address.toStdString();
        // Dereferencing is valid only when a poster is expected; the address must then come
        // through unchanged.
        if (shown) {
            EXPECT_EQ(*f.posterUrl, address);
        }
    }
}

}  // namespace
}  // namespace tavix
