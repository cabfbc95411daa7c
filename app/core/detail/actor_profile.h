#pragma once

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>
#include <tuple>

#include <qcoro/qcorotask.h>

#include "models/channel.h"

namespace tavix {

class LocalChannelRepository;

struct ActorProfileParams {
    qint64 personId = 0;
    QString language;

    bool operator==(const ActorProfileParams&) const = default;
    bool operator<(const ActorProfileParams& other) const {
        return std::tie(personId, language) < std::tie(other.personId, other.language);
    }
};

struct ActorProfile {
    qint64 id = 0;
    QString name;
    std::optional<QString> profileUrl;
    std::optional<QString> birthday;
    std::optional<QString> deathday;
    std::optional<QString> placeOfBirth;
    std::optional<QString> knownFor;
    QList<Channel> filmography;
};

// Which local copies a filmography may lead to: the profile's sources and
// its kids age (none or not above 0: no kids rule).
struct FilmographyScope {
    QStringList sourceIds;
    std::optional<qint64> maxAge;
};

// The reply's "filmography_items" that have a copy the profile may open, in
// item order, each once, with the local copy's id.
QCoro::Task<QList<Channel>> hydrateFilmographyItems(const LocalChannelRepository& channels, QJsonObject body,
                                                    FilmographyScope scope);

// The actor page from the reply: person facts, the hydrated filmography or,
// when nothing matched locally, the reply's own "filmography", without
// hidden channels. Throws JsonReadError for a reply without a person, a
// person without integer id or text name, or a wrongly typed member.
QCoro::Task<ActorProfile> actorProfileFromReply(const LocalChannelRepository& channels, QJsonValue reply,
                                                FilmographyScope scope, QSet<QString> hiddenChannelIds);

}  // namespace tavix
