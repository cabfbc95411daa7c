#pragma once

#include <QJsonObject>
#include <QString>
#include <QUrlQuery>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace tavix {

class LocalChannelRepository;

// The TMDB id inside a synthetic channel id: the rest after "tmdb:" (tried
// first) or "coming_soon_", when it is a decimal integer.
std::optional<qint64> tmdbIdFromSyntheticId(const QString& channelId);

// How a history call names its item to the backend: the identity of the
// local row with that id (its TMDB id borrowed from a twin row when it has
// none), else, for a synthetic id and a type hint, the TMDB identity. Never
// fails: any error, or nothing known, gives the empty body.
QCoro::Task<QJsonObject> v2IdentityFor(std::shared_ptr<const LocalChannelRepository> channels,
                                       QString channelId,
                                       std::optional<QString> contentTypeHint = std::nullopt);

// The body as query parameters (numbers in decimal, texts as they are).
QUrlQuery identityQuery(const QJsonObject& body);

}  // namespace tavix
