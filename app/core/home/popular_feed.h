#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/time/clock.h"
#include "models/channel.h"
#include "models/source.h"

namespace tavix {

class HttpClient;
class LocalChannelRepository;
class PreferenceStore;

inline constexpr std::chrono::seconds kPopularFeedDelay{2};
inline constexpr std::chrono::seconds kPopularCacheMaxAge{7 * 24 * 3600};
inline constexpr int kPopularFeedLimit = 20;

// The stored copy of the last popularity answer of one type, in the plain
// preference store.
QString popularCacheKey(const QString& type);
// {"timestamp": now in ms, "items": the array as it came}; false when the
// store refused it.
QCoro::Task<bool> persistPopularCache(PreferenceStore& preferences, QString type, QJsonArray items,
                                      qint64 nowMs);
// The stored items when the entry decodes, carries a time and is at most seven
// days old at `nowMs`; an entry without items reads as an empty array.
std::optional<QJsonArray> readPopularCache(const PreferenceStore& preferences, const QString& type,
                                           qint64 nowMs);

// A title of the popularity list: "tmdb:<id>" (else the backend's channel id),
// remote, not playable itself.
Channel popularItemToChannel(const QJsonObject& item);

// Who the feed acts for.
struct PopularFeedScope {
    QStringList sourceIds;
    std::optional<qint64> kidsAge;
    QSet<QString> hiddenChannelIds;
};

// The titles with at least one catalogue row in the scope's sources (by TMDB
// id, else by title and year) none of which is hidden, in input order. Rows the
// kids rule rejects do not count.
QCoro::Task<QList<Channel>> filterResolvablePopular(std::shared_ptr<LocalChannelRepository> channels,
                                                    QList<Channel> titles, PopularFeedScope scope);
// Up to 20 best-rated local titles of the type over `activeSourceIds`, hidden
// representatives skipped.
QCoro::Task<QList<Channel>> localPopularFallback(std::shared_ptr<LocalChannelRepository> channels,
                                                 QString type, PopularFeedScope scope);

// What one computation of the feed needs; the sources and hidden ids are asked
// for only when a step needs them.
struct PopularFeedInputs {
    std::shared_ptr<HttpClient> client;
    std::shared_ptr<PreferenceStore> preferences;
    std::shared_ptr<Clock> clock;
    std::shared_ptr<LocalChannelRepository> channels;
    QString profileId;
    QString type;
    std::optional<qint64> kidsAge;
    std::function<QCoro::Task<QList<Source>>()> sources;
    std::function<QCoro::Task<QSet<QString>>()> hiddenChannelIds;
};

// The popular titles of one type: the backend's list resolved to the catalogue,
// else the stored list of the last week, else the local best-rated titles.
// Never fails.
QCoro::Task<QList<Channel>> fetchPopular(PopularFeedInputs inputs);

}  // namespace tavix
