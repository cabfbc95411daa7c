#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

#include "core/history/channel_progress.h"
#include "models/channel.h"
#include "models/quality_variant.h"

namespace tavix {

// How far a resumable title or episode got: "1h 05min", "3min 07s", "45s".
QString formatResumeTime(qint64 seconds);

// Resume is offered above 10 s (exactly 10 s offers play).
inline constexpr qint64 kResumeOfferAboveSeconds = 10;
// The player is handed a start position only above 5 s.
inline constexpr qint64 kResumePositionAboveSeconds = 5;

// The position the play button offers to resume at, or none.
std::optional<qint64> offeredResumeSeconds(const std::optional<ChannelProgress>& progress);

// A copy whose texts name a format that small or older players stumble
// over (4K, HDR, Dolby Vision, HEVC). Absent texts are left out.
bool isRiskyMobilePlayback(const std::optional<QString>& groupTitle, const std::optional<QString>& name,
                           const std::optional<QString>& quality);

// 0 (1080p H.264) … 9 (Dolby Vision): how likely a copy plays everywhere,
// read from its quality and name; lower is more compatible.
int mobileCompatibilityRank(const QualityVariant& copy);

// The most compatible of the other copies that have an address (ties by
// quality text), or none.
std::optional<QualityVariant> findMobileCompatibleVariant(const QList<QualityVariant>& copies);

// What the page hands its play operation.
struct PlayRequest {
    QString streamUrl;
    QString title;
    std::optional<QString> channelId;
    std::optional<QString> episodeId;
    std::optional<qint64> episodeSeason;
    std::optional<qint64> episodeNumber;
    std::optional<qint64> resumeSeconds;
};

// The page around a play: its own channel, the copy chosen in the version
// box (none = the page channel's own), the other copies and the layout.
struct PlayPage {
    Channel pageChannel;
    std::optional<QualityVariant> activeVariant;
    QList<QualityVariant> copies;
    bool tvLayout = false;
};

// The launch map of a film or live channel: the request's address, title,
// channel and episode fields (null when absent), the expected duration of a
// title with a runtime, the resume position above 5 s. Off TV, a play of the
// page channel's own risky address is moved to the most compatible other
// copy unless the user chose a copy. Never carries "isLive".
QVariantMap buildPlayerExtra(const PlayRequest& request, const PlayPage& page);

// The copy and label a title remembers ("last_variant_…", "last_quality_…").
// An empty label leaves the stored label as it was.
struct RememberedCopy {
    QString channelId;
    QString label;

    bool operator==(const RememberedCopy&) const = default;
};

// The page channel's own copy as the version box and the remembered label
// read it: its quality, name, group title, category names and raw name.
struct OwnCopy {
    std::optional<QString> quality;
    QString name;
    std::optional<QString> groupTitle;
    QStringList categoryNames;
    // The page channel's name when the catalogue has no raw name.
    QString rawName;
};

OwnCopy ownCopyOf(const Channel& channel, const QStringList& ownCategoryNames, const QString& ownRawName);

// The enriched label of the own copy and of another copy.
QString ownCopyLabel(const OwnCopy& own);
QString copyLabel(const QualityVariant& copy);

// Which copy a play launched, for the address and channel id handed to play
// (before any swap): the active variant, else the page's own copy, else the
// first other copy matching either. None without a TMDB id or a match.
std::optional<RememberedCopy> launchedCopy(const PlayPage& page, const OwnCopy& own, const QString& streamUrl,
                                           const std::optional<QString>& channelId);

// What a pick in the version box stores: the copy, or the own copy for none.
// None without a TMDB id.
std::optional<RememberedCopy> chosenCopy(const Channel& pageChannel, const OwnCopy& own,
                                         const std::optional<QualityVariant>& copy);

}  // namespace tavix
