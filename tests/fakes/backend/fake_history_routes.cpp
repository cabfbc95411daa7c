/*
 * Serves watch history from three tables per profile: the whole history reply, a progress record
 * per channel or episode id, and a set of watched episode keys per channel. Reads answer from one
 * table at a time. Progress reports, marking a channel watched and deleting it also change the
 * channel's row in the history reply, so a later list read shows them. Resume pointers, episode
 * counts and episode marks leave that list alone. Seeded values go into the same tables, and later
 * writes build on them.
 */
#include "fakes/backend/fake_history_routes.h"

#include <QJsonDocument>

#include "fakes/backend/fake_backend.h"
#include "models/iso_date_time.h"

namespace tavix::fakes {

namespace {

// Stands in for a channel without a record: reads answer it where one might expect a 404, and the
// first write adds its fields to it.
QJsonObject zeroProgress() {
    return QJsonObject{{QStringLiteral("progress_seconds"), 0}, {QStringLiteral("duration_seconds"), 0}};
}

// Serves both as the answer for a profile without a stored reply and as the base to which
// updateRow() adds the first row.
QJsonObject emptyHistory() {
    return QJsonObject{{QStringLiteral("items"), QJsonArray()},
                       {QStringLiteral("virtual_items"), QJsonArray()}};
}

// A number of the body, else of the query, else none.
std::optional<qint64> numberIn(const BackendRequest& request, const QString& key) {
    const QJsonValue value = request.body().value(key);
    // Only a JSON number counts here. A 3 sent as a string in the body is passed over and the
    // query is tried.
    if (value.isDouble())
        return value.toInteger();
    bool ok = false;
    const qint64 fromQuery = request.http.queryValue(key).toLongLong(&ok);
    // Text that does not parse, the empty text included, gives none. Zero is kept as a number, so
    // season 0 passes the check in markEpisode.
    return ok ? std::optional<qint64>(fromQuery) : std::nullopt;
}

// Season 1, episode 2 gives 1:2, without padding. setWatchedEpisodes() stores its keys as they
// come, so seeded keys need this form for a later unmark to find them.
QString episodeKey(qint64 season, qint64 episode) {
    return QString::number(season) + QLatin1Char(':') + QString::number(episode);
}

}  // namespace

FakeHistoryRoutes::FakeHistoryRoutes(FakeBackend& backend) : m_backend(backend) {
    m_backend.route("GET", QStringLiteral("/profiles/{p}/history"), [this](const BackendRequest& request) {
        // Must come before the lookup below, so that history seeded by the hook is in this same
        // answer.
        if (m_beforeListRead)
            m_beforeListRead(request.param(QStringLiteral("p")));
        const QString profileId = request.param(QStringLiteral("p"));
        const QJsonValue reply = m_replies.value(profileId, emptyHistory());
        // Any JSON value, written inside a list, then unwrapped.
        const QByteArray list = QJsonDocument(QJsonArray{reply}).toJson(QJsonDocument::Compact);
        return FakeResponse::bytes(list.mid(1, list.size() - 2), "application/json");
    });
    m_backend.route("GET", QStringLiteral("/profiles/{p}/history/{c}"),
                    [this](const BackendRequest& request) {
                        return FakeResponse::json(
                            progress(request.param(QStringLiteral("p")), request.param(QStringLiteral("c"))));
                    });
    m_backend.route(
        "GET", QStringLiteral("/profiles/{p}/history/batch"), [this](const BackendRequest& request) {
            const QHash<QString, QJsonObject> known = m_progress.value(request.param(QStringLiteral("p")));
            QJsonObject progress;
            const QString ids = request.http.queryValue(QStringLiteral("ids"));
            for (const QString& id : ids.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const auto it = known.constFind(id);
                // An id without a record is left out, unlike in the single-channel route, which
                // answers zeros. Episode ids are found too, since applyProgress() keeps their
                // records in the same table.
                if (it == known.cend())
                    continue;
                // Copies just the two numbers, though a record may also hold fields such as
                // "manually_watched" or "last_season".
                progress.insert(
                    id,
                    QJsonObject{
                        {QStringLiteral("progress_seconds"), it->value(QStringLiteral("progress_seconds"))},
                        {QStringLiteral("duration_seconds"), it->value(QStringLiteral("duration_seconds"))}});
            }
            return FakeResponse::json(QJsonObject{{QStringLiteral("progress"), progress}});
        });
    m_backend.route("GET", QStringLiteral("/profiles/{p}/history/{c}/episodes/watched"),
                    [this](const BackendRequest& request) {
                        const QSet<QString> keys = watchedEpisodes(request.param(QStringLiteral("p")),
                                                                   request.param(QStringLiteral("c")));
                        // A QSet has no fixed order, so the keys are sorted to give the same reply
                        // on every run. The order is that of text: 1:10 comes before 1:2.
                        QStringList sorted(keys.cbegin(), keys.cend());
                        sorted.sort();
                        return FakeResponse::json(QJsonObject{
                            {QStringLiteral("episode_keys"), QJsonArray::fromStringList(sorted)}});
                    });
    installWriteRoutes();
}

void FakeHistoryRoutes::installWriteRoutes() {
    // Copied into the handlers, because they run after this function has returned and its locals
    // are gone.
    const QJsonObject ok{{QStringLiteral("ok"), true}};
    m_backend.route("POST", QStringLiteral("/profiles/{p}/history/{c}"),
                    [this, ok](const BackendRequest& request) {
                        applyProgress(request);
                        return FakeResponse::json(ok);
                    });
    m_backend.route("POST", QStringLiteral("/profiles/{p}/history/{c}/mark-watched"),
                    [this, ok](const BackendRequest& request) {
                        const QString p = request.param(QStringLiteral("p"));
                        const QString c = request.param(QStringLiteral("c"));
                        // Starts from the stored record, so marking keeps the position: 300 of
                        // 1200 seconds stays 300 of 1200, with the flag added.
                        QJsonObject record = progress(p, c);
                        record.insert(QStringLiteral("manually_watched"), true);
                        m_progress[p].insert(c, record);
                        // The content type matters only when the list has no row for this channel
                        // yet and one must be made.
                        updateRow(p, c, QJsonObject{{QStringLiteral("manually_watched"), true}},
                                  request.body().value(QLatin1String("content_type")).toString());
                        return FakeResponse::json(ok);
                    });
    m_backend.route("DELETE", QStringLiteral("/profiles/{p}/history/{c}"),
                    [this, ok](const BackendRequest& request) {
                        const QString p = request.param(QStringLiteral("p"));
                        const QString c = request.param(QStringLiteral("c"));
                        // Clears the channel from all three tables. Records that applyProgress()
                        // stored under episode ids stay, as they are keyed by the episode and not
                        // by the channel.
                        m_progress[p].remove(c);
                        m_watchedEpisodes[p].remove(c);
                        removeRow(p, c);
                        return FakeResponse::json(ok);
                    });
    m_backend.route("POST", QStringLiteral("/profiles/{p}/history/{c}/resume-pointer"),
                    [this, ok](const BackendRequest& request) {
                        const QString p = request.param(QStringLiteral("p"));
                        const QString c = request.param(QStringLiteral("c"));
                        const QJsonObject body = request.body();
                        QJsonObject record = progress(p, c);
                        for (const QLatin1String key :
                             {QLatin1String("last_season"), QLatin1String("last_episode"),
                              QLatin1String("last_episode_id"), QLatin1String("progress_seconds"),
                              QLatin1String("duration_seconds"), QLatin1String("total_episode_count")}) {
                            // A key that is absent keeps its stored value, so a body with only
                            // "last_season" changes nothing else. An explicit null counts as
                            // present and overwrites.
                            if (body.contains(key))
                                record.insert(key, body.value(key));
                        }
                        m_progress[p].insert(c, record);
                        return FakeResponse::json(ok);
                    });
    m_backend.route("POST", QStringLiteral("/profiles/{p}/history/{c}/total-episode-count"),
                    [this, ok](const BackendRequest& request) {
                        const QString p = request.param(QStringLiteral("p"));
                        const QString c = request.param(QStringLiteral("c"));
                        QJsonObject record = progress(p, c);
                        // The body's "count" is stored under another name. Without it the value is
                        // undefined, and inserting an undefined value into a QJsonObject removes
                        // the key.
                        record.insert(QStringLiteral("total_episode_count"), request.body().value("count"));
                        m_progress[p].insert(c, record);
                        return FakeResponse::json(ok);
                    });
    // Serves the POST and DELETE routes below, which differ only in the flag. The episode is
    // identified by season and number; the {e} of the path is not read.
    const auto markEpisode = [this, ok](const BackendRequest& request, bool watched) {
        const auto season = numberIn(request, QStringLiteral("season"));
        const auto episode = numberIn(request, QStringLiteral("episode_num"));
        if (!season || !episode)
            return FakeBackend::error(400, QStringLiteral("season and episode_num are required"));
        // Comes after the check, so a refused request creates no entries. The two lookups add the
        // profile and channel when they are new, and the reference makes the change land in the
        // stored set. Removing a key that is not there still answers ok.
        QSet<QString>& keys =
            m_watchedEpisodes[request.param(QStringLiteral("p"))][request.param(QStringLiteral("c"))];
        if (watched)
            keys.insert(episodeKey(*season, *episode));
        else
            keys.remove(episodeKey(*season, *episode));
        return FakeResponse::json(ok);
    };
    m_backend.route("POST", QStringLiteral("/profiles/{p}/history/{c}/episodes/{e}/mark-watched"),
                    [markEpisode](const BackendRequest& request) { return markEpisode(request, true); });
    m_backend.route("DELETE", QStringLiteral("/profiles/{p}/history/{c}/episodes/{e}/mark-watched"),
                    [markEpisode](const BackendRequest& request) { return markEpisode(request, false); });
    m_backend.route(
        "POST", QStringLiteral("/profiles/{p}/history/{c}/episodes/mark-watched-batch"),
        [this, ok](const BackendRequest& request) {
            QSet<QString>& keys =
                m_watchedEpisodes[request.param(QStringLiteral("p"))][request.param(QStringLiteral("c"))];
            const QJsonArray episodes = request.body().value(QLatin1String("episodes")).toArray();
            // Nothing is refused here: a missing season or number reads as 0, and a body without
            // "episodes" marks nothing. Keys are only added, and repeats collapse in the set.
            for (const QJsonValue& value : episodes) {
                const QJsonObject episode = value.toObject();
                keys.insert(episodeKey(episode.value("season").toInteger(),
                                       episode.value("episode_num").toInteger()));
            }
            return FakeResponse::json(ok);
        });
}

// Spreads one report over up to three places: the channel's record, the record of the episode when
// the body names one, and the channel's row in the history reply. It starts from the stored
// record, so fields that the report does not carry, such as "total_episode_count", survive.
void FakeHistoryRoutes::applyProgress(const BackendRequest& request) {
    const QString p = request.param(QStringLiteral("p"));
    const QString c = request.param(QStringLiteral("c"));
    const QJsonObject body = request.body();
    const QJsonValue position = body.value(QLatin1String("progress_seconds"));
    const QJsonValue duration = body.value(QLatin1String("duration_seconds"));
    QJsonObject record = progress(p, c);
    record.insert(QStringLiteral("progress_seconds"), position);
    record.insert(QStringLiteral("duration_seconds"), duration);
    // A report without the flag leaves an earlier mark in place; only an explicit value changes
    // it.
    if (body.contains(QLatin1String("manually_watched")))
        record.insert(QStringLiteral("manually_watched"), body.value(QLatin1String("manually_watched")));
    QJsonObject rowChanges{{QStringLiteral("progress_seconds"), position},
                           {QStringLiteral("duration_seconds"), duration}};
    const QJsonValue episodeId = body.value(QLatin1String("episode_id"));
    // The season and number are taken over only along with a string id; without one the report
    // counts for the channel alone.
    if (episodeId.isString()) {
        record.insert(QStringLiteral("last_episode_id"), episodeId);
        // Replaces the episode's record instead of merging into it. Stored beside the channels, it
        // can be read by the single and batch routes under the episode's own id.
        m_progress[p].insert(episodeId.toString(),
                             QJsonObject{{QStringLiteral("progress_seconds"), position},
                                         {QStringLiteral("duration_seconds"), duration}});
        // The report and the record use different names: "episode_season" 2 and "episode_number" 5
        // become "last_season" 2 and "last_episode" 5, in the record and in the row.
        for (const auto& [from, to] :
             {std::pair{"episode_season", "last_season"}, std::pair{"episode_number", "last_episode"}}) {
            if (body.contains(QLatin1String(from))) {
                record.insert(QLatin1String(to), body.value(QLatin1String(from)));
                rowChanges.insert(QLatin1String(to), body.value(QLatin1String(from)));
            }
        }
    }
    if (body.contains(QLatin1String("manually_watched")))
        rowChanges.insert(QStringLiteral("manually_watched"), body.value(QLatin1String("manually_watched")));
    // The record is a copy up to here, so this insert is what makes the changes visible to
    // progress().
    m_progress[p].insert(c, record);
    updateRow(p, c, rowChanges, body.value(QLatin1String("content_type")).toString());
}

// Merges the changes into the channel's row, making a row when there is none. It works on a copy
// of the reply and stores it at the end, so other keys such as "virtual_items" pass through
// unchanged.
void FakeHistoryRoutes::updateRow(const QString& profileId, const QString& channelId,
                                  const QJsonObject& changes, const QString& type) {
    const QJsonValue current = m_replies.value(profileId, emptyHistory());
    // Both callers have stored the progress record by now, so an early return skips only the row.
    if (!current.isObject() || !current.toObject().value(QLatin1String("items")).isArray())
        return;  // a malformed reply seeded on purpose stays as it is
    QJsonObject reply = current.toObject();
    QJsonArray items = reply.value(QLatin1String("items")).toArray();
    // One reading of the backend's clock, so a new row has the same time in "created_at" and
    // "watched_at".
    const QString now = toIsoDateTime(m_backend.clock().now().toUTC());
    qsizetype index = -1;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i).toObject().value(QLatin1String("channel")).toObject().value(QLatin1String("id")) ==
            channelId) {
            index = i;
            break;
        }
    }
    QJsonObject row;
    if (index >= 0) {
        row = items.at(index).toObject();
    } else {
        // Only the id and perhaps the type are known here, so the id doubles as the name and the
        // type falls back to movie. An existing row keeps its own type whatever the request says.
        row = QJsonObject{
            {QStringLiteral("channel"),
             QJsonObject{{QStringLiteral("id"), channelId},
                         {QStringLiteral("source_id"), QString()},
                         {QStringLiteral("name"), channelId},
                         {QStringLiteral("type"), type.isEmpty() ? QStringLiteral("movie") : type},
                         {QStringLiteral("created_at"), now}}},
            {QStringLiteral("progress_seconds"), 0},
            {QStringLiteral("duration_seconds"), 0}};
    }
    // Goes key by key, so the row keeps what the changes do not mention, such as its channel
    // object.
    for (auto it = changes.constBegin(); it != changes.constEnd(); ++it)
        row.insert(it.key(), it.value());
    row.insert(QStringLiteral("watched_at"), now);
    // A known row keeps its place and a new one goes to the end; the list is not sorted by
    // "watched_at".
    if (index >= 0)
        items.replace(index, row);
    else
        items.append(row);
    reply.insert(QStringLiteral("items"), items);
    m_replies.insert(profileId, reply);
}

void FakeHistoryRoutes::removeRow(const QString& profileId, const QString& channelId) {
    const QJsonValue current = m_replies.value(profileId);
    // A profile without a stored reply gives a null value here and returns early, so a delete does
    // not create a reply for it.
    if (!current.isObject())
        return;
    QJsonObject reply = current.toObject();
    QJsonArray items = reply.value(QLatin1String("items")).toArray();
    // Runs backwards, so a removal does not shift the rows still to be visited. Every row of the
    // channel goes, while updateRow() changes just the first match.
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        if (items.at(i).toObject().value(QLatin1String("channel")).toObject().value(QLatin1String("id")) ==
            channelId)
            items.removeAt(i);
    }
    reply.insert(QStringLiteral("items"), items);
    m_replies.insert(profileId, reply);
}

// The virtual part may be any JSON value. updateRow() checks only "items", so rows still follow
// the writes when the virtual part is malformed.
void FakeHistoryRoutes::setHistory(const QString& profileId, const QJsonArray& items,
                                   const QJsonValue& virtualItems) {
    m_replies.insert(profileId, QJsonObject{{QStringLiteral("items"), items},
                                            {QStringLiteral("virtual_items"), virtualItems}});
}

// With a value that is no object, writes still reach the progress records, but the list answer
// stays the same until it is seeded again.
void FakeHistoryRoutes::setHistoryReply(const QString& profileId, const QJsonValue& body) {
    m_replies.insert(profileId, body);
}

// Replaces the whole record and adds no row to the history list; setHistory() does that.
void FakeHistoryRoutes::setProgress(const QString& profileId, const QString& channelId,
                                    const QJsonObject& progress) {
    m_progress[profileId].insert(channelId, progress);
}

// Replaces the channel's earlier set, and repeated keys collapse into one.
void FakeHistoryRoutes::setWatchedEpisodes(const QString& profileId, const QString& channelId,
                                           const QStringList& keys) {
    m_watchedEpisodes[profileId].insert(channelId, QSet<QString>(keys.cbegin(), keys.cend()));
}

// Returns a copy and stores nothing, so reading an unknown channel creates no entry, and a caller
// that changes the record has to insert it again.
QJsonObject FakeHistoryRoutes::progress(const QString& profileId, const QString& channelId) const {
    return m_progress.value(profileId).value(channelId, zeroProgress());
}

QSet<QString> FakeHistoryRoutes::watchedEpisodes(const QString& profileId, const QString& channelId) const {
    return m_watchedEpisodes.value(profileId).value(channelId);
}

}  // namespace tavix::fakes
