#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "models/channel.h"

namespace tavix {

// A watch-history entry as the card needs it.
struct CardHistoryEntry {
    double progressSeconds = 0;
    double durationSeconds = 0;
    bool isCompleted = false;
};

// A download of the card's item (only "downloading" shows on the card).
struct CardDownload {
    QString state;
    qint64 downloadedBytes = 0;
    qint64 totalBytes = 0;
};

// Everything a poster card reads besides the channel itself.
struct ChannelCardInputs {
    QDateTime now;
    QString language;
    std::optional<CardHistoryEntry> historyById;
    // The entry under "<tmdb id>:<type>", used when none exists under the id.
    std::optional<CardHistoryEntry> historyByTmdb;
    bool hasMultipleSources = false;
    std::optional<QString> sourceName;
    bool isFavorite = false;
    std::optional<CardDownload> download;
};

// What the poster card draws, worked out from the channel and its inputs.
struct ChannelCardFacts {
    QString title;
    std::optional<QString> posterUrl;
    bool isLive = false;
    bool comingSoon = false;
    bool watched = false;
    std::optional<double> progress;
    bool showProgressBar = false;
    // The progress within 0..1.
    double progressValue = 0;
    bool showNew = false;
    bool showHeart = false;
    // One decimal, a comma in French; empty without a positive rating (or for
    // live channels).
    QString ratingText;
    std::optional<QString> programTitle;
    bool showSourceLabel = false;
    QString sourceLabel;
    bool showDownload = false;
    // Downloaded share of the bytes (0 when the total is below 1).
    double downloadShare = 0;
    // "42%" once the share is above 0, else empty (the ring spins).
    QString downloadPercentText;
    QString accessibleLabel;

    // The heart is filled (the item is a favourite).
    bool favorite = false;

    static constexpr qint64 kNewWithinSeconds = 172800;

    bool operator==(const ChannelCardFacts&) const = default;

    static ChannelCardFacts of(const Channel& channel, const ChannelCardInputs& inputs);
};

// "7.3", or "7,3" for French.
QString formatCardRating(double rating, const QString& language);
// Whether a live card must be redrawn as the clock moves: a live channel whose
// guide has a programme on air or one to come.
bool cardNeedsClockTimer(const Channel& channel);

}  // namespace tavix
