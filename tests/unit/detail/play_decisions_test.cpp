/*
 * Checks the pure decisions made before playback: the resume text, whether a copy is risky on a
 * phone, which copy replaces it, what the launch map contains and which copy is remembered. Data
 * runs from a channel and its copies through PlayRequest and PlayPage into buildPlayerExtra(),
 * which may swap the copy. launchedCopy() and chosenCopy() work on the viewer's choice, before
 * such a swap. Tables of cases pin the thresholds and word boundaries.
 */
#include <gtest/gtest.h>
#include <QDateTime>

#include "core/detail/play_decisions.h"

namespace tavix {
namespace {

// A null address, the default, becomes one built from the id. An empty string is not null, so
// passing "" makes a copy without an address.
QualityVariant playCopy(const QString& id, const QString& name, const QString& quality = QString(),
                        const QString& address = QString()) {
    QualityVariant copy;
    copy.channelId = id;
    copy.name = name;
    copy.rawName = name;
    copy.quality = quality;
    copy.streamUrl =
        address.isNull() ? QStringLiteral("http://cdn.example/") + id + QStringLiteral(".mkv") : address;
    copy.sourceId = QStringLiteral("B");
    return copy;
}

// Id and address are fixed, so films with different names share them. Several launch cases below
// rely on this when they compare against another film's address. The runtime is in minutes.
Channel playFilm(const QString& name, std::optional<qint64> tmdbId = 603, std::optional<qint64> runtime = {},
                 const QString& type = QStringLiteral("movie")) {
    Channel::Details details;
    details.tmdbId = tmdbId;
    details.tmdbRuntime = runtime;
    return Channel(QStringLiteral("own"), QStringLiteral("A"), name,
                   QStringLiteral("http://cdn.example/own.mkv"), type, QDateTime::fromSecsSinceEpoch(0),
                   details);
}

// Asks for the channel's own copy by its address and id, which is the form of request that may be
// swapped.
PlayRequest ownRequest(const Channel& channel, std::optional<qint64> resume = {}) {
    PlayRequest request;
    request.streamUrl = channel.streamUrl();
    request.title = QStringLiteral("The Film");
    request.channelId = channel.id();
    request.resumeSeconds = resume;
    return request;
}

TEST(PlayDecisionsTest, ResumeTimesReadAsHoursMinutesOrSeconds) {
    // Below a minute the text has seconds alone, below an hour minutes and two-digit seconds, and
    // from an hour on the seconds are dropped. So 3725 reads "1h 02min", and 36059 still reads
    // "10h 00min".
    const std::vector<std::pair<qint64, const char*>> cases{
        {0, "0s"},          {5, "5s"},          {11, "11s"},        {45, "45s"},
        {59, "59s"},        {60, "1min 00s"},   {187, "3min 07s"},  {725, "12min 05s"},
        {3600, "1h 00min"}, {3725, "1h 02min"}, {3900, "1h 05min"}, {36000 + 59, "10h 00min"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(formatResumeTime(seconds), QString::fromUtf8(text)) << seconds;
}

TEST(PlayDecisionsTest, ResumeIsOfferedOnlyAboveTenSeconds) {
    const auto record = [](qint64 seconds) {
        return std::optional<ChannelProgress>(
            ChannelProgress({.progressSeconds = seconds, .durationSeconds = 100}));
    };
    EXPECT_EQ(offeredResumeSeconds(std::nullopt), std::nullopt);
    // The limit is strict: exactly 10 seconds offers nothing, 11 does.
    EXPECT_EQ(offeredResumeSeconds(record(10)), std::nullopt);
    EXPECT_EQ(offeredResumeSeconds(record(11)), 11);
    // The record's duration is 100 seconds, so the position is offered as it stands and not capped
    // by the duration.
    EXPECT_EQ(offeredResumeSeconds(record(3725)), 3725);
}

TEST(PlayDecisionsTest, RiskyTextsNameUhdHdrDolbyVisionOrHevcAnywhere) {
    struct Case {
        std::optional<QString> group;
        std::optional<QString> name;
        std::optional<QString> quality;
        bool risky;
    };
    // Group, name and quality are each enough to make a copy risky. DV counts only as a separate
    // word: brackets and spaces end it, while letters and underscores do not, so "DVD",
    // "ADVENTURE" and "DV_X" pass. Missing and null texts are not risky.
    const std::vector<Case> cases{
        {{}, QStringLiteral("Film 2160p"), {}, true},
        {{}, QStringLiteral("film 4k"), {}, true},
        {QStringLiteral("|FR| HDR10+ films"), QStringLiteral("Film"), {}, true},
        {{}, QStringLiteral("Film"), QStringLiteral("HEVC"), true},
        {{}, QStringLiteral("Film x265"), {}, true},
        {{}, QStringLiteral("Film h.265"), {}, true},
        {{}, QStringLiteral("Film Dolby Vision"), {}, true},
        {{}, QStringLiteral("Film [DV]"), {}, true},
        {{}, QStringLiteral("Film DV"), {}, true},
        {{}, QStringLiteral("DVD rip"), {}, false},
        {{}, QStringLiteral("ADVENTURE"), {}, false},
        {{}, QStringLiteral("Film DV_X"), {}, false},
        {{}, QStringLiteral("Film 1080p x264"), QStringLiteral("1080p"), false},
        {{}, {}, {}, false},
        {{}, QString(), QString(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isRiskyMobilePlayback(c.group, c.name, c.quality), c.risky)
            << c.name.value_or(QStringLiteral("<none>")).toStdString();
}

TEST(PlayDecisionsTest, CompatibilityRanksRunFromPlainFullHdToDolbyVision) {
    // Lower ranks are more compatible. The worst trait decides: "Film 1080p HEVC" gets 6 in spite
    // of its 1080p, and "Film 4K HDR DV" gets 9 rather than 7 or 8. HD and SD must be separate
    // words, so "HDTV" and "SDR" stay at 5, the rank of a name that says nothing.
    const std::vector<std::pair<const char*, int>> cases{
        {"Film 1080p x264", 0}, {"Film FHD", 1},       {"Film 720p H.264", 2}, {"Film HD", 3},
        {"Film SD", 4},         {"Film", 5},           {"Film 1080p HEVC", 6}, {"Film 2160p", 7},
        {"Film 4K HDR", 8},     {"Film 4K HDR DV", 9}, {"Film HDTV", 5},       {"Film SDR", 5},
        {"Film DOLBY VIS", 9},  {"Film HEVC HDR10", 8}};
    for (const auto& [name, rank] : cases)
        EXPECT_EQ(mobileCompatibilityRank(playCopy(QStringLiteral("x"), QString::fromUtf8(name))), rank)
            << name;
    // The quality text counts as much as the name.
    EXPECT_EQ(mobileCompatibilityRank(
                  playCopy(QStringLiteral("x"), QStringLiteral("Film"), QStringLiteral("720p"))),
              3);
}

TEST(PlayDecisionsTest, TheMostCompatibleCopyHasAnAddressAndTiesGoByQualityText) {
    // No copies at all and no copy with an address give the same empty result, which leaves the
    // caller with its own copy.
    EXPECT_EQ(findMobileCompatibleVariant({}), std::nullopt);
    EXPECT_EQ(findMobileCompatibleVariant({playCopy("a", "Film 1080p x264", "", "")}), std::nullopt);
    // The ranks are 3 for "hd" and 5 for "b" and "a". The copy "nourl" would win with rank 0, but
    // it has no address and drops out.
    const auto best =
        findMobileCompatibleVariant({playCopy("hd", "Film 720p"), playCopy("b", "Film", "b-q"),
                                     playCopy("a", "Film", "a-q"), playCopy("nourl", "1080p x264", "", "")});
    ASSERT_TRUE(best);
    EXPECT_EQ(best->channelId, QStringLiteral("hd"));
    // Both copies rank 5, so the quality text decides: "a-q" sorts before "b-q", although its copy
    // comes second in the list.
    const auto tie =
        findMobileCompatibleVariant({playCopy("b", "Film", "b-q"), playCopy("a", "Film", "a-q")});
    EXPECT_EQ(tie->channelId, QStringLiteral("a"));
}

TEST(PlayDecisionsTest, LaunchMapsCarryThePlaysKeysAndSwapRiskyOwnCopiesOffTv) {
    const Channel uhd = playFilm(QStringLiteral("The Film 2160p HDR"));
    // These rank 0 and 3, so "x264" is the replacement wherever a swap takes place.
    const QList<QualityVariant> copies{playCopy("x264", "The Film 1080p x264"),
                                       playCopy("hd", "The Film 720p")};
    struct Case {
        const char* what;
        PlayPage page;
        PlayRequest request;
        QString streamUrl;
        QString channelId;
    };
    // A swap needs a risky own copy, no chosen copy, a page that is not on TV and another copy
    // with an address. It does not compare ranks: the HEVC film would rank 6, yet it moves to a
    // copy of rank 9. Cases may mix films in request and expectation because playFilm() gives them
    // the same id and address.
    const std::vector<Case> cases{
        {"phone: the most compatible copy",
         {uhd, {}, copies, false},
         ownRequest(uhd),
         QStringLiteral("http://cdn.example/x264.mkv"),
         QStringLiteral("x264")},
        {"TV: its own copy", {uhd, {}, copies, true}, ownRequest(uhd), uhd.streamUrl(), uhd.id()},
        {"a chosen copy is never swapped",
         {uhd, copies[1], copies, false},
         PlayRequest{copies[1].streamUrl, QStringLiteral("The Film"), copies[1].channelId, {}, {}, {}, {}},
         copies[1].streamUrl,
         copies[1].channelId},
        {"no copy with an address: no swap",
         {uhd, {}, {playCopy("none", "The Film 1080p", "", "")}, false},
         ownRequest(uhd),
         uhd.streamUrl(),
         uhd.id()},
        {"a plain own copy stays",
         {playFilm(QStringLiteral("The Film 1080p")), {}, copies, false},
         ownRequest(playFilm(QStringLiteral("The Film 1080p"))),
         uhd.streamUrl(),
         uhd.id()},
        {"HEVC own copy moves even to a worse 4K DV copy",
         {playFilm(QStringLiteral("The Film HEVC 1080p")), {}, {playCopy("dv", "The Film 4K DV")}, false},
         ownRequest(uhd),
         QStringLiteral("http://cdn.example/dv.mkv"),
         QStringLiteral("dv")},
    };
    for (const Case& c : cases) {
        const QVariantMap map = buildPlayerExtra(c.request, c.page);
        EXPECT_EQ(map.value("streamUrl").toString(), c.streamUrl) << c.what;
        EXPECT_EQ(map.value("channelId").toString(), c.channelId) << c.what;
        EXPECT_EQ(map.value("title").toString(), QStringLiteral("The Film")) << c.what;
        // The episode keys must be in the map even for a film, with null values. A lookup alone
        // could not tell a null value from a missing key, hence the two checks.
        for (const char* key : {"episodeId", "episodeSeason", "episodeNumber"}) {
            EXPECT_TRUE(map.contains(QLatin1String(key))) << c.what << key;
            EXPECT_TRUE(map.value(QLatin1String(key)).isNull()) << c.what << key;
        }
        EXPECT_FALSE(map.contains("isLive")) << c.what;
    }
}

TEST(PlayDecisionsTest, DurationOnlyWithARuntimeAndResumeOnlyAboveFiveSeconds) {
    const Channel known = playFilm(QStringLiteral("Film"), 603, 120);
    // The runtime of 120 minutes becomes 7200 seconds. A resume position of 5 seconds is dropped
    // and one of 6 is kept, a lower limit than the ten seconds of offeredResumeSeconds().
    QVariantMap map = buildPlayerExtra(ownRequest(known, 5), PlayPage{known, {}, {}, false});
    EXPECT_EQ(map.value("expectedDurationSeconds").toLongLong(), 7200);
    EXPECT_FALSE(map.contains("resumeSeconds"));
    map = buildPlayerExtra(ownRequest(known, 6), PlayPage{known, {}, {}, false});
    EXPECT_EQ(map.value("resumeSeconds").toLongLong(), 6);

    const Channel live = playFilm(QStringLiteral("News"), std::nullopt, std::nullopt, QStringLiteral("live"));
    map = buildPlayerExtra(ownRequest(live), PlayPage{live, {}, {}, false});
    EXPECT_FALSE(map.contains("expectedDurationSeconds"));
    EXPECT_FALSE(map.contains("isLive"));
    // QVariantMap keeps its keys sorted, so the expected list is alphabetical. Comparing the whole
    // list also catches any key that was added by accident.
    EXPECT_EQ(map.keys(), (QStringList{"channelId", "episodeId", "episodeNumber", "episodeSeason",
                                       "streamUrl", "title"}));
    // A request without a channel still writes the key, with a null value, just like the episode
    // keys.
    PlayRequest noChannel = ownRequest(live);
    noChannel.channelId.reset();
    map = buildPlayerExtra(noChannel, PlayPage{live, {}, {}, false});
    EXPECT_TRUE(map.contains("channelId"));
    EXPECT_TRUE(map.value("channelId").isNull());

    // The same film has a runtime of 120 minutes, but that belongs to the title as a whole and is
    // not passed on for an episode.
    PlayRequest episode = ownRequest(known);
    episode.episodeId = QStringLiteral("e1");
    EXPECT_FALSE(
        buildPlayerExtra(episode, PlayPage{known, {}, {}, false}).contains("expectedDurationSeconds"));
}

TEST(PlayDecisionsTest, TheLaunchedCopyIsTheOneChosenBeforeAnySwap) {
    // The own copy's label is read from this name: 2160p and HDR become "4K HDR", and VOSTFR
    // becomes the language part.
    const Channel uhd = playFilm(QStringLiteral("The Film 2160p HDR VOSTFR"));
    QualityVariant french = playCopy("fr", "The Film 1080p VF");
    french.quality = QStringLiteral("1080p");
    french.languageTag = QStringLiteral("VF");
    const PlayPage page{uhd, {}, {french}, false};
    const OwnCopy own = ownCopyOf(uhd, {}, QString());

    EXPECT_EQ(launchedCopy(page, own, uhd.streamUrl(), uhd.id()),
              (RememberedCopy{uhd.id(), QStringLiteral("4K HDR \u00B7 VOSTFR")}));
    // Without an id, the address alone identifies the copy.
    EXPECT_EQ(launchedCopy(page, own, french.streamUrl, std::nullopt),
              (RememberedCopy{QStringLiteral("fr"), QStringLiteral("1080p \u00B7 VF")}));
    // The address matches no copy here, so the id decides.
    EXPECT_EQ(launchedCopy(page, own, QStringLiteral("http://elsewhere"), QStringLiteral("fr")),
              (RememberedCopy{QStringLiteral("fr"), QStringLiteral("1080p \u00B7 VF")}));
    PlayPage chosen = page;
    chosen.activeVariant = french;
    EXPECT_EQ(launchedCopy(chosen, own, french.streamUrl, QStringLiteral("fr"))->channelId,
              QStringLiteral("fr"));
    // When neither address nor id is known, nothing is remembered, and the own copy is not used as
    // a guess.
    EXPECT_EQ(launchedCopy(page, own, QStringLiteral("http://elsewhere"), QStringLiteral("nobody")),
              std::nullopt);

    // A title without a tmdbId has no remembered copy, even when its own address and id are
    // launched.
    const Channel untracked = playFilm(QStringLiteral("Home video"), std::nullopt);
    EXPECT_EQ(launchedCopy(PlayPage{untracked, {}, {}, false}, ownCopyOf(untracked, {}, {}),
                           untracked.streamUrl(), untracked.id()),
              std::nullopt);
    // The missing tmdbId outweighs an explicit choice too. With a tmdbId and nothing chosen, the
    // own copy is the result.
    EXPECT_EQ(chosenCopy(untracked, ownCopyOf(untracked, {}, {}), french), std::nullopt);
    EXPECT_EQ(chosenCopy(uhd, own, std::nullopt)->channelId, uhd.id());
}

}  // namespace
}  // namespace tavix
