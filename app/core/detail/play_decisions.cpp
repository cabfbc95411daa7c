/*
 * Decides which copy of a title is launched, with which player arguments, and which copy is to be
 * remembered. Quality is read from upper-cased names and labels: the text checks feed a risk test
 * and a rank, and buildPlayerExtra() uses both to replace the page's own stream on a non-TV
 * layout. launchedCopy() and chosenCopy() then pair a channel id with a label for titles that have
 * a TMDB id. The functions keep no state and work only on what they are given.
 */
#include "core/detail/play_decisions.h"

#include <algorithm>
#include <initializer_list>

#include "core/quality/language_tag.h"
#include "core/quality/quality_matcher.h"

namespace tavix {

namespace {

bool isAsciiWordChar(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_';
}

// `word` with no ASCII letter, digit or underscore right before or after it.
bool hasStandaloneWord(const QString& text, QLatin1StringView word) {
    // Goes on after a hit inside a longer word: in "UHD HD" the first "HD" follows a U and is
    // rejected, the second stands free and counts.
    for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) {
        const qsizetype end = at + word.size();
        const bool freeBefore = at == 0 || !isAsciiWordChar(text.at(at - 1));
        const bool freeAfter = end == text.size() || !isAsciiWordChar(text.at(end));
        if (freeBefore && freeAfter)
            return true;
    }
    return false;
}

// Case-sensitive, and the words are written in capitals, so callers have to upper-case the text
// first.
bool containsAny(const QString& text, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(),
                       [&](const char* word) { return text.contains(QLatin1StringView(word)); });
}

bool hasFourK(const QString& t) {
    return containsAny(t, {"4K", "2160P"});
}
bool hasDolbyVision(const QString& t) {
    // "DV" has to stand alone, otherwise "DVD" would count as Dolby Vision.
    return containsAny(t, {"DOLBY VISION", "DOLBY VIS"}) || hasStandaloneWord(t, QLatin1StringView("DV"));
}
bool hasHdr(const QString& t) {
    return containsAny(t, {"HDR10+", "HDR10", "HDR"});
}
bool hasHevc(const QString& t) {
    return containsAny(t, {"HEVC", "X265", "H.265", "H265"});
}

QString pad2(qint64 value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

}  // namespace

// Shows the two largest units and cuts off the rest: 3725 gives "1h 02min", 125 gives "2min 05s"
// and 45 gives "45s".
QString formatResumeTime(qint64 seconds) {
    const qint64 hours = seconds / 3600;
    const qint64 minutes = (seconds % 3600) / 60;
    const qint64 rest = seconds % 60;
    if (hours > 0)
        return QStringLiteral("%1h %2min").arg(hours).arg(pad2(minutes));
    if (minutes > 0)
        return QStringLiteral("%1min %2s").arg(minutes).arg(pad2(rest));
    return QStringLiteral("%1s").arg(rest);
}

std::optional<qint64> offeredResumeSeconds(const std::optional<ChannelProgress>& progress) {
    // Strictly above the limit; a position exactly on it is not offered.
    if (progress && progress->progressSeconds() > kResumeOfferAboveSeconds)
        return progress->progressSeconds();
    return std::nullopt;
}

// One sign in any of the three texts is enough. Missing parts are skipped, and with none at all
// the title is not risky.
bool isRiskyMobilePlayback(const std::optional<QString>& groupTitle, const std::optional<QString>& name,
                           const std::optional<QString>& quality) {
    QStringList parts;
    for (const auto* part : {&quality, &groupTitle, &name})
        if (part->has_value())
            parts.append(**part);
    // The space keeps neighbouring parts from running together, which would hide a standalone "DV"
    // at the edge of one of them.
    const QString text = parts.join(QLatin1Char(' ')).toUpper();
    if (text.isEmpty())
        return false;
    return hasFourK(text) || hasDolbyVision(text) || hasHdr(text) || hasHevc(text);
}

// Lower is likelier to play, from 0 to 9. The heavy formats are tested first, so they outweigh the
// resolution: "4K DV HEVC" ranks 9, and "1080P HEVC" ranks 6 rather than 1.
int mobileCompatibilityRank(const QualityVariant& copy) {
    // The empty middle part keeps the texts as the rank was defined on.
    const QString t = (copy.quality + QLatin1Char(' ') + QLatin1Char(' ') + copy.name).toUpper();
    const bool fourK = hasFourK(t);
    const bool dv = hasDolbyVision(t);
    const bool hdr = hasHdr(t);
    const bool hevc = hasHevc(t);
    if (dv)
        return 9;
    if (hdr)
        return 8;
    if (fourK)
        return 7;
    if (hevc)
        return 6;
    const bool fhd = containsAny(t, {"1080P", "FHD"});
    // "HD" has to stand alone because "FHD" and "UHD" contain it too.
    const bool hd = t.contains(QLatin1StringView("720P")) || hasStandaloneWord(t, QLatin1StringView("HD"));
    const bool sd = hasStandaloneWord(t, QLatin1StringView("SD"));
    const bool avc = containsAny(t, {"H.264", "H264", "X264", "AVC"});
    // H.264 improves the rank by one within a resolution: "1080P H264" is 0 and "FHD" is 1, "720P
    // AVC" is 2 and "720P" is 3.
    if (fhd)
        return avc ? 0 : 1;
    if (hd)
        return avc ? 2 : 3;
    if (sd)
        return 4;
    // A copy that says nothing about its quality comes after SD but before HEVC and the other
    // heavy formats.
    return 5;
}

std::optional<QualityVariant> findMobileCompatibleVariant(const QList<QualityVariant>& copies) {
    QList<QualityVariant> playable;
    // Copies without an address are dropped before ranking, so a good rank cannot select one that
    // has nothing to play.
    for (const QualityVariant& copy : copies)
        if (!copy.streamUrl.isEmpty())
            playable.append(copy);
    if (playable.isEmpty())
        return std::nullopt;
    // Stable, so copies equal in both rank and quality text keep their order in the list and the
    // pick stays predictable.
    std::stable_sort(playable.begin(), playable.end(), [](const QualityVariant& a, const QualityVariant& b) {
        const int ra = mobileCompatibilityRank(a);
        const int rb = mobileCompatibilityRank(b);
        if (ra != rb)
            return ra < rb;
        return a.quality < b.quality;
    });
    return playable.first();
}

// Fills the map for the requested stream first, then swaps in another copy only if each early
// return below is passed.
QVariantMap buildPlayerExtra(const PlayRequest& request, const PlayPage& page) {
    // An absent value becomes an invalid QVariant, so its key is still in the map.
    const auto orNull = [](const auto& value) { return value ? QVariant::fromValue(*value) : QVariant(); };
    QVariantMap map{{QStringLiteral("streamUrl"), request.streamUrl},
                    {QStringLiteral("title"), request.title},
                    {QStringLiteral("channelId"), orNull(request.channelId)},
                    {QStringLiteral("episodeId"), orNull(request.episodeId)},
                    {QStringLiteral("episodeSeason"), orNull(request.episodeSeason)},
                    {QStringLiteral("episodeNumber"), orNull(request.episodeNumber)}};
    const auto& runtime = page.pageChannel.tmdbRuntime();
    // The runtime is multiplied by 60 to give seconds, so 95 becomes 5700. Episodes go without it,
    // because the value belongs to the page's title.
    if (!request.episodeId && runtime && *runtime > 0)
        map.insert(QStringLiteral("expectedDurationSeconds"), *runtime * 60);
    if (request.resumeSeconds && *request.resumeSeconds > kResumePositionAboveSeconds)
        map.insert(QStringLiteral("resumeSeconds"), *request.resumeSeconds);

    if (page.tvLayout)
        return map;
    // The active variant is launched as it is, however risky its name looks.
    if (page.activeVariant && page.activeVariant->streamUrl == request.streamUrl)
        return map;
    const Channel& own = page.pageChannel;
    // Only the page channel's own stream may be replaced; a request for another address is left
    // untouched.
    if (request.streamUrl != own.streamUrl() ||
        !isRiskyMobilePlayback(own.groupTitle(), own.name(), own.quality()))
        return map;
    // Taken whatever its own rank: any other copy is thought likelier to play.
    if (const auto compatible = findMobileCompatibleVariant(page.copies)) {
        // Address and channel id are replaced together, so the player does not get one copy's
        // stream under another's id. Title and resume position stay.
        map.insert(QStringLiteral("streamUrl"), compatible->streamUrl);
        map.insert(QStringLiteral("channelId"), compatible->channelId);
    }
    return map;
}

OwnCopy ownCopyOf(const Channel& channel, const QStringList& ownCategoryNames, const QString& ownRawName) {
    // An empty raw name falls back to the channel name, so ownCopyLabel() still has a text to look
    // for a language tag in.
    return OwnCopy{channel.quality(), channel.name(), channel.groupTitle(), ownCategoryNames,
                   ownRawName.isEmpty() ? channel.name() : ownRawName};
}

QString ownCopyLabel(const OwnCopy& own) {
    const QString quality =
        resolveQuality(own.quality, own.name, own.groupTitle.value_or(QString()), own.categoryNames);
    return enrichedQualityLabel(quality, extractLanguageTag(own.rawName));
}

QString copyLabel(const QualityVariant& copy) {
    // A variant brings no group title here, so that argument stays empty.
    const QString quality = resolveQuality(copy.quality, copy.name, QString(), copy.categoryNames);
    return enrichedQualityLabel(quality, copy.languageTag);
}

// Looks for the copy that a launch really used, which may differ from the requested one after the
// swap in buildPlayerExtra(). The active variant is asked first, then the page's own channel, then
// the list, and the first match wins.
std::optional<RememberedCopy> launchedCopy(const PlayPage& page, const OwnCopy& own, const QString& streamUrl,
                                           const std::optional<QString>& channelId) {
    if (!page.pageChannel.tmdbId())
        return std::nullopt;
    const auto matches = [&](const QString& address, const QString& id) {
        // Either the address or the id is enough; without a channel id only the address counts.
        return address == streamUrl || (channelId && id == *channelId);
    };
    if (page.activeVariant && matches(page.activeVariant->streamUrl, page.activeVariant->channelId))
        return RememberedCopy{page.activeVariant->channelId, copyLabel(*page.activeVariant)};
    if (matches(page.pageChannel.streamUrl(), page.pageChannel.id()))
        return RememberedCopy{page.pageChannel.id(), ownCopyLabel(own)};
    for (const QualityVariant& copy : page.copies)
        if (matches(copy.streamUrl, copy.channelId))
            return RememberedCopy{copy.channelId, copyLabel(copy)};
    return std::nullopt;
}

// No copy given means the page's own channel was chosen, so that one is returned with its own
// label.
std::optional<RememberedCopy> chosenCopy(const Channel& pageChannel, const OwnCopy& own,
                                         const std::optional<QualityVariant>& copy) {
    if (!pageChannel.tmdbId())
        return std::nullopt;
    if (copy)
        return RememberedCopy{copy->channelId, copyLabel(*copy)};
    return RememberedCopy{pageChannel.id(), ownCopyLabel(own)};
}

}  // namespace tavix
