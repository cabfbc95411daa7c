#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "models/channel.h"

namespace tavix {

class HttpClient;
class LocalChannelRepository;

inline constexpr int kRecommendationLimit = 30;

// What one computation of the recommendations needs. The catalogue is read
// within the profile's sources and kids rule only.
struct RecommendationInputs {
    std::shared_ptr<HttpClient> client;
    std::shared_ptr<LocalChannelRepository> channels;
    QString profileId;
    // Only recommendations of this type; none: the home row's mixed list.
    std::optional<QString> type;
    std::optional<qint64> kidsAge;
    std::function<QCoro::Task<QStringList>()> sourceIds;
    std::function<QCoro::Task<QSet<QString>>()> hiddenChannelIds;
};

// The backend's recommended titles, each resolved to its best catalogue copy,
// in the backend's order, once per TMDB id; titles the catalogue does not
// hold or whose copy is hidden are left out. Never fails: a failure is logged
// and gives the empty list.
QCoro::Task<QList<Channel>> fetchRecommendations(RecommendationInputs inputs);

}  // namespace tavix
