/*
 * Checks how a continue watching card is built and what happens when it is activated.
 * planContinueWatchingLaunch picks the copy of a film to play from the history channel and its
 * quality variants, and packs the player's arguments. ContinueWatchingLauncher does the reads,
 * remembers the choice and then starts the player, or sends live channels and series elsewhere.
 * The harness replaces its dependencies with lambdas that log their calls, so the tests can
 * compare the exact order of steps.
 */
#include <gtest/gtest.h>
#include <QObject>

#include "core/home/continue_watching_card.h"
#include "core/home/continue_watching_launch.h"
#include "core/l10n/app_localizations.h"
#include "wait_for.h"

namespace tavix {
namespace {

// The defaults describe a film with a TMDB id and its own 720p quality, which makes the history
// channel a candidate beside the other copies. Passing std::nullopt as the id takes a film off the
// path that looks for copies.
Channel cwHistoryChannel(const QString& type = QStringLiteral("movie"), std::optional<qint64> tmdbId = 550,
                         std::optional<QString> quality = QStringLiteral("720p")) {
    Channel::Details details;
    details.tmdbId = tmdbId;
    details.quality = quality;
    details.groupTitle = QStringLiteral("Films");
    return Channel(QStringLiteral("hist"), QStringLiteral("srcA"), QStringLiteral("Fight Club"),
                   QStringLiteral("http://a.example/movie/1.mkv"), type,
                   QDateTime::fromString(QStringLiteral("2026-01-01T00:00:00Z"), Qt::ISODate), details);
}

// The duration is fixed at 7000 seconds; the progress is what a launch must hand on as
// resumeSeconds.
WatchHistoryItem cwItem(Channel channel, qint64 progress = 1234) {
    WatchHistoryItem::Fields fields{std::move(channel)};
    fields.progressSeconds = progress;
    fields.durationSeconds = 7000;
    return WatchHistoryItem(fields);
}

// An empty url stands for a copy whose stream address isn't known yet.
QualityVariantRow cwCopy(const QString& id, const QString& quality, const QString& url) {
    QualityVariantRow row;
    row.id = id;
    row.quality = quality;
    row.name = QStringLiteral("Fight Club");
    row.streamUrl = url;
    return row;
}

TEST(ContinueWatchingLaunchTest, LaunchMapTable) {
    // cOther has the lowest quality of the three and no address, so it can win only by being
    // remembered.
    const std::vector<QualityVariantRow> copies{cwCopy("c4k", "4K", "http://b.example/4k.mkv"),
                                                cwCopy("c1080", "1080p", "http://b.example/1080.mkv"),
                                                cwCopy("cOther", "720p", "")};
    struct Case {
        const char* what;
        std::vector<QualityVariantRow> copies;
        std::optional<QString> preferred;
        std::optional<QString> lastLabel;
        std::optional<QString> lastVariant;
        QString channelId;
        QString streamUrl;
        std::optional<QString> rememberedLabel;
    };
    // The rows climb in priority. With nothing remembered 4K wins by rank, a preference for 1080p
    // beats that rank, and the remembered copy cOther beats both the preference and the last label
    // 4K. In the last row the history channel's 720p outranks the only other copy, SD.
    const QList<Case> cases{
        {"best rank without remembered values", copies, std::nullopt, std::nullopt, std::nullopt, "c4k",
         "http://b.example/4k.mkv", "4K"},
        {"preferred 1080p beats 4K", copies, "1080p", std::nullopt, std::nullopt, "c1080",
         "http://b.example/1080.mkv", "1080p"},
        {"remembered copy in another source", copies, "1080p", "4K", "cOther", "cOther", "", "720p"},
        {"the history channel is the best copy",
         {cwCopy("cSd", "SD", "http://b.example/sd.mkv")},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         "hist",
         "http://a.example/movie/1.mkv",
         "720p"},
    };
    for (const Case& c : cases) {
        const ContinueWatchingVodLaunch launch =
            planContinueWatchingLaunch(cwItem(cwHistoryChannel()), c.copies, c.preferred, c.lastLabel,
                                       c.lastVariant, QStringLiteral("Fight"));
        // The channel and the player's map are both checked because they must name the same copy
        // and the same address.
        EXPECT_EQ(launch.channel.id(), c.channelId) << c.what;
        EXPECT_EQ(launch.extra.value("channelId").toString(), c.channelId) << c.what;
        EXPECT_EQ(launch.extra.value("streamUrl").toString(), c.streamUrl) << c.what;
        EXPECT_EQ(launch.channel.streamUrl(), c.streamUrl) << c.what;
        EXPECT_EQ(launch.extra.value("resumeSeconds").toLongLong(), 1234) << c.what;
        EXPECT_EQ(launch.extra.value("title").toString(), QStringLiteral("Fight")) << c.what;
        // The choice is remembered by id and by label, and both come from the chosen copy, not
        // from the values passed in.
        EXPECT_EQ(launch.variantToRemember, c.channelId) << c.what;
        EXPECT_EQ(launch.labelToRemember, c.rememberedLabel) << c.what;
        // The source stays that of the history channel, even when another copy is chosen.
        EXPECT_EQ(launch.channel.sourceId(), QStringLiteral("srcA")) << c.what;
    }
}

TEST(ContinueWatchingLaunchTest, ACopyWithoutAddressIsLookedUpByIdAndTheHistoryChannelKeepsItsRecord) {
    const ContinueWatchingVodLaunch other =
        planContinueWatchingLaunch(cwItem(cwHistoryChannel()), {cwCopy("cOther", "720p", "")}, std::nullopt,
                                   std::nullopt, QStringLiteral("cOther"), QStringLiteral("t"));
    // A copy without an address gets xtreamId 0 instead of none, while the copy with an address
    // below has no value at all. Type movie is carried over from the history channel.
    EXPECT_EQ(other.channel.xtreamId(), std::optional<qint64>(0));
    EXPECT_EQ(other.channel.qualityVariantCount(), 1);
    EXPECT_EQ(other.channel.type(), QStringLiteral("movie"));
    const ContinueWatchingVodLaunch withAddress = planContinueWatchingLaunch(
        cwItem(cwHistoryChannel()), {cwCopy("c4k", "4K", "http://b.example/4k.mkv")}, std::nullopt,
        std::nullopt, std::nullopt, QStringLiteral("t"));
    EXPECT_EQ(withAddress.channel.xtreamId(), std::nullopt);
}

// A launcher whose reads answer at once and whose actions are noted.
struct CwLauncherHarness {
    // The lambdas read these fields through this when they are called, so a test can set them at
    // any time before activate. The harness must outlive the launcher and stay where it is.
    std::vector<QualityVariantRow> copies;
    std::optional<QString> preferred;
    std::optional<QString> lastVariant;
    QStringList noted;
    QVariantMap launchedExtra;
    QString launchedId;
    bool failReads = false;

    ContinueWatchingLauncher make() {
        ContinueWatchingLauncher::Dependencies deps;
        // A coroutine lambda reaches its captures through the lambda object itself, so the
        // launcher that owns the dependencies has to live until activate has finished. The tests
        // ensure this by waiting on the task.
        deps.qualityVariants = [this](QString id) -> QCoro::Task<std::vector<QualityVariantRow>> {
            noted << QStringLiteral("variants:") + id;
            // Thrown inside a coroutine, the exception is kept in the task and surfaces where the
            // launcher awaits it. The call has already been logged by then.
            if (failReads)
                throw std::runtime_error("database closed");
            co_return copies;
        };
        deps.preferredQuality = [this]() -> QCoro::Task<std::optional<QString>> { co_return preferred; };
        // This read and the one for the preferred quality are not logged, so they don't appear in
        // the expected call lists.
        deps.lastWatchedLabel = [](qint64, QString) -> QCoro::Task<std::optional<QString>> {
            co_return std::nullopt;
        };
        deps.lastWatchedVariant = [this](qint64 tmdb, QString type) -> QCoro::Task<std::optional<QString>> {
            noted << QStringLiteral("lastVariant:%1:%2").arg(tmdb).arg(type);
            co_return lastVariant;
        };
        deps.rememberVariant = [this](qint64 tmdb, QString type, QString id) {
            noted << QStringLiteral("rememberVariant:%1:%2:%3").arg(tmdb).arg(type, id);
        };
        deps.rememberLabel = [this](qint64, QString, QString label) {
            noted << QStringLiteral("rememberLabel:") + label;
        };
        // Here the title is an argument of its own, while launchWithExtra gets it inside the map.
        // The log entry therefore includes it, so a test can check it.
        deps.launch = [this](QPointer<QObject>, Channel channel, QVariantMap map,
                             std::optional<QString> title) -> QCoro::Task<bool> {
            noted << QStringLiteral("launch:") + channel.id() + QStringLiteral(":") +
                         title.value_or(QString());
            launchedExtra = map;
            co_return true;
        };
        deps.launchWithExtra = [this](QPointer<QObject>, Channel channel,
                                      QVariantMap map) -> QCoro::Task<bool> {
            noted << QStringLiteral("launchWithExtra:") + channel.id();
            launchedId = channel.id();
            launchedExtra = map;
            co_return true;
        };
        deps.openLive = [this](Channel channel, QString title) {
            noted << QStringLiteral("live:") + channel.id() + QStringLiteral(":") + title;
        };
        deps.pushRoute = [this](QString route) { noted << QStringLiteral("route:") + route; };
        // The dependencies are moved into the launcher, so each call of make builds a new set that
        // shares this harness.
        return ContinueWatchingLauncher(std::move(deps), QStringLiteral("en"));
    }
};

TEST(ContinueWatchingLauncherTest, AFilmStartsItsRememberedCopyThroughTheLauncher) {
    // The remembered cB has to beat the 4K copy, although it has a lower rank and no address.
    CwLauncherHarness harness;
    harness.copies = {cwCopy("c4k", "4K", "http://b.example/4k.mkv"), cwCopy("cB", "1080p", "")};
    harness.lastVariant = QStringLiteral("cB");
    QObject page;
    auto launcher = harness.make();
    test::waitFor(launcher.activate(&page, cwItem(cwHistoryChannel(), 600)));
    // The whole list is compared, so the order counts: reads first, then both memories, then a
    // single launch. An added or repeated call would fail too.
    EXPECT_EQ(harness.noted,
              (QStringList{"variants:hist", "lastVariant:550:movie", "rememberVariant:550:movie:cB",
                           "rememberLabel:1080p", "launchWithExtra:cB"}));
    EXPECT_EQ(harness.launchedExtra.value("resumeSeconds").toLongLong(), 600);
    // The empty address of cB is passed on as it is and isn't replaced by the address of the
    // history channel.
    EXPECT_EQ(harness.launchedExtra.value("streamUrl").toString(), QString());
}

// A failed lookup of copies must not block playback. The history channel is then the only
// candidate and starts from its own address.
TEST(ContinueWatchingLauncherTest, FailedReadsStillStartTheHistoryChannel) {
    CwLauncherHarness harness;
    harness.failReads = true;
    QObject page;
    auto launcher = harness.make();
    test::waitFor(launcher.activate(&page, cwItem(cwHistoryChannel())));
    EXPECT_EQ(harness.launchedId, QStringLiteral("hist"));
    EXPECT_EQ(harness.launchedExtra.value("streamUrl").toString(),
              QStringLiteral("http://a.example/movie/1.mkv"));
}

TEST(ContinueWatchingLauncherTest, ByTypeTable) {
    struct Case {
        const char* what;
        Channel channel;
        QString first;
    };
    // The series keeps the default TMDB id, so its type alone must keep it out of the film path.
    const QList<Case> cases{
        {"series open their detail page, never the player", cwHistoryChannel("series"),
         QStringLiteral("route:") + cwHistoryChannel("series").detailRoute()},
        {"live goes through live navigation", cwHistoryChannel("live", std::nullopt), "live:hist:Fight Club"},
        {"a film without TMDB id starts with its position", cwHistoryChannel("movie", std::nullopt),
         "launch:hist:Fight Club"},
    };
    for (const Case& c : cases) {
        CwLauncherHarness harness;
        QObject page;
        auto launcher = harness.make();
        test::waitFor(launcher.activate(&page, cwItem(c.channel, 77)));
        // Exactly one entry means that none of these paths looks up copies or remembers a choice
        // before it acts.
        ASSERT_EQ(harness.noted.size(), 1) << c.what;
        EXPECT_EQ(harness.noted.first(), c.first) << c.what;
    }
    CwLauncherHarness harness;
    QObject page;
    auto launcher = harness.make();
    test::waitFor(launcher.activate(&page, cwItem(cwHistoryChannel("movie", std::nullopt), 77)));
    // Comparing the whole map shows that the simple launch passes the position alone, without an
    // address or channel id.
    EXPECT_EQ(harness.launchedExtra, (QVariantMap{{"resumeSeconds", qint64(77)}}));
}

TEST(ContinueWatchingLauncherTest, NothingStartsOnceThePageHasGone) {
    CwLauncherHarness harness;
    auto launcher = harness.make();
    // A default QPointer is null, just like one whose object has been deleted, so it can play the
    // part of a closed page.
    QPointer<QObject> gone;
    test::waitFor(launcher.activate(gone, cwItem(cwHistoryChannel())));
    // An empty log rules out the logged reads as well, so the page is checked before the copies
    // are looked up.
    EXPECT_TRUE(harness.noted.isEmpty());
}

}  // namespace
}  // namespace tavix

namespace tavix {
namespace {

// The card's progress is a share between 0 and 1, whatever the stored seconds say. The subtitle is
// expected only when a known duration still has time left.
TEST(ContinueWatchingCardTest, ProgressSubtitleSourceAndLabelTable) {
    const AppLocalizations en = AppLocalizations::lookup(QStringLiteral("en"));
    struct Case {
        const char* what;
        qint64 progress;
        qint64 duration;
        std::optional<qint64> season;
        std::optional<qint64> episode;
        double expectedProgress;
        bool subtitleEmpty;
    };
    // A duration of 0 gives 0.0 instead of a division by zero, 9000 of 7000 is capped at 1.0, and
    // 3500 of 7000 gives 0.5.
    const QList<Case> cases{
        {"no duration: empty bar", 30, 0, std::nullopt, std::nullopt, 0.0, true},
        {"beyond the duration: full bar", 9000, 7000, std::nullopt, std::nullopt, 1.0, true},
        {"half way", 3500, 7000, std::nullopt, std::nullopt, 0.5, false},
        {"an episode", 3500, 7000, 1, 12, 0.5, false},
    };
    for (const Case& c : cases) {
        // A season number turns the row into a series; without one it is a film.
        WatchHistoryItem::Fields fields{cwHistoryChannel(c.season ? "series" : "movie")};
        fields.progressSeconds = c.progress;
        fields.durationSeconds = c.duration;
        fields.lastSeason = c.season;
        fields.lastEpisode = c.episode;
        const QVariantMap card = continueWatchingCard(WatchHistoryItem(fields), en, std::nullopt);
        EXPECT_DOUBLE_EQ(card.value("progress").toDouble(), c.expectedProgress) << c.what;
        EXPECT_EQ(card.value("subtitle").toString().isEmpty(), c.subtitleEmpty) << c.what;
        EXPECT_EQ(card.value("title").toString(), QStringLiteral("Fight Club")) << c.what;
        EXPECT_TRUE(card.value("accessibleLabel")
                        .toString()
                        .startsWith(QStringLiteral("Continue Watching: Fight Club")))
            << c.what;
        // Season and episode are padded to two digits, so 1 and 12 become S01E12. Only the start
        // is compared, which leaves the text after the separator open.
        if (c.episode) {
            EXPECT_TRUE(card.value("subtitle").toString().startsWith(QStringLiteral("S01E12  ·  ")))
                << c.what;
        }
    }
    // The optional third argument reaches the card as its source name. The progress fields stay at
    // their defaults because they play no part here.
    WatchHistoryItem::Fields plain{cwHistoryChannel()};
    EXPECT_EQ(continueWatchingCard(WatchHistoryItem(plain), en, QStringLiteral("Home"))
                  .value("sourceName")
                  .toString(),
              QStringLiteral("Home"));
}

}  // namespace
}  // namespace tavix
