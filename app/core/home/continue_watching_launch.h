#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

#include "core/history/watch_history_item.h"
#include "core/quality/quality_matcher.h"
#include "data/local/repositories/quality_variant_row.h"
#include "models/channel.h"

namespace tavix {

// Where a chosen copy starts: its stored address (may be empty: the launcher
// then builds it from the row) and its catalogue id.
struct ContinueWatchingTarget {
    QString streamUrl;
    QString channelId;
};

// The history channel first, then every catalogue copy in the order given;
// each carries its target as payload.
QList<QualityCandidate> continueWatchingCandidates(const Channel& historyChannel,
                                                   const std::vector<QualityVariantRow>& copies);

// How a film of the continue-watching row starts.
struct ContinueWatchingVodLaunch {
    // The history channel itself, or a record for the chosen copy.
    Channel channel;
    // "streamUrl", "title", "channelId", "resumeSeconds".
    QVariantMap extra;
    QString variantToRemember;
    // The chosen copy's enriched label; none when the copy has no label.
    std::optional<QString> labelToRemember;
};

ContinueWatchingVodLaunch planContinueWatchingLaunch(const WatchHistoryItem& item,
                                                     const std::vector<QualityVariantRow>& copies,
                                                     const std::optional<QString>& preferredQuality,
                                                     const std::optional<QString>& lastLabel,
                                                     const std::optional<QString>& lastVariantId,
                                                     const QString& title);

// What a continue-watching card does when chosen: a live channel goes
// through live navigation, a series to its detail page, a film to the player
// with its best remembered copy. Every start goes through the play launcher
// (and so through the player's address policy); a stored history address is
// never opened directly.
class ContinueWatchingLauncher {
public:
    struct Dependencies {
        // The title's copies in the profile's sources.
        std::function<QCoro::Task<std::vector<QualityVariantRow>>(QString channelId)> qualityVariants;
        std::function<QCoro::Task<std::optional<QString>>()> preferredQuality;
        std::function<QCoro::Task<std::optional<QString>>(qint64 tmdbId, QString contentType)>
            lastWatchedLabel;
        std::function<QCoro::Task<std::optional<QString>>(qint64 tmdbId, QString contentType)>
            lastWatchedVariant;
        // Started without waiting; a failure does not stop the launch.
        std::function<void(qint64 tmdbId, QString contentType, QString channelId)> rememberVariant;
        std::function<void(qint64 tmdbId, QString contentType, QString label)> rememberLabel;
        std::function<QCoro::Task<bool>(QPointer<QObject> page, Channel channel, QVariantMap callerMap,
                                        std::optional<QString> title)>
            launch;
        std::function<QCoro::Task<bool>(QPointer<QObject> page, Channel channel, QVariantMap extra)>
            launchWithExtra;
        std::function<void(Channel channel, QString title)> openLive;
        std::function<void(QString route)> pushRoute;
    };

    ContinueWatchingLauncher(Dependencies deps, QString language);

    // `page` is the calling view: once it has gone nothing starts.
    QCoro::Task<void> activate(QPointer<QObject> page, WatchHistoryItem item);

private:
    QCoro::Task<void> launchVod(QPointer<QObject> page, WatchHistoryItem item);

    Dependencies m_deps;
    QString m_language;
};

}  // namespace tavix
