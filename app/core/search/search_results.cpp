/*
 * Turns backend replies into channels and actors, and joins them with what the device's catalogue
 * found. A reply goes through searchReplyObjects, which picks the object entries of one list, and
 * each entry is then converted by searchItemToChannel or ActorSearchResult::fromJson. The merge
 * keeps the server list whole and appends the local titles it does not cover, so the server's
 * order survives. Grouping works on catalogue rows instead, folding the copies of one title into a
 * single row with a count. Nothing is remembered between calls.
 */
#include "core/search/search_results.h"

#include <QHash>
#include <QJsonArray>
#include <QSet>
#include <algorithm>

#include "models/json_read_error.h"
#include "models/json_reader.h"

namespace tavix {

namespace {

QString searchYearText(const std::optional<qint64>& year) {
    return year ? QString::number(*year) : QString();
}

// Keeps "not given" apart from "given but empty", which searchItemText alone cannot do: a null
// "title_fr" gives nullopt, while "" gives a present, empty text.
std::optional<QString> optionalSearchItemText(const QJsonObject& item, const char* key) {
    const QJsonValue value = item.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return searchItemText(value);
}

}  // namespace

// A local title with a positive TMDB id is judged by that id alone; its name is not tried. If the
// server returned the movie "Dune" of 2021 with id 5, a local "Dune" without id or year is
// dropped, one without id but of 1984 is kept, and one with id 7 is kept too.
QList<Channel> mergeSearchResults(const QList<Channel>& local, const QList<Channel>& server) {
    QSet<qint64> serverIds;
    QHash<QString, std::optional<qint64>> serverYears;
    for (const Channel& item : server) {
        if (item.tmdbId() && *item.tmdbId() >= 1)
            serverIds.insert(*item.tmdbId());
        serverYears.insert(item.type() + QLatin1Char('|') + item.name(), item.tmdbYear());
    }
    QList<Channel> merged = server;
    QSet<qint64> takenIds;
    QSet<QString> takenKeys;
    for (const Channel& item : local) {
        if (item.tmdbId() && *item.tmdbId() >= 1) {
            const qint64 id = *item.tmdbId();
            if (serverIds.contains(id) || takenIds.contains(id))
                continue;
            takenIds.insert(id);
            merged.append(item);
            continue;
        }
        const QString nameKey = item.type() + QLatin1Char('|') + item.name();
        const auto server = serverYears.constFind(nameKey);
        // A server entry without a year hides no local title by name, since nothing then confirms
        // that both are the same work.
        if (server != serverYears.constEnd() && *server && (!item.tmdbYear() || *item.tmdbYear() == **server))
            continue;
        // A missing year leaves the last part of the key empty, so two yearless copies collapse
        // into one, while a yearless copy and one of 1999 both stay.
        const QString key = nameKey + QLatin1Char('|') + searchYearText(item.tmdbYear());
        if (takenKeys.contains(key))
            continue;
        takenKeys.insert(key);
        merged.append(item);
    }
    return merged;
}

// Looks at the start of the text only: "4K HDR" ranks 4 and "fhd" ranks 3, but "Full HD" ranks 0.
int searchQualityRank(const QString& quality) {
    const QString q = quality.toUpper();
    if (q.startsWith(QLatin1String("4K")) || q.startsWith(QLatin1String("UHD")))
        return 4;
    if (q.startsWith(QLatin1String("FHD")) || q.startsWith(QLatin1String("1080")))
        return 3;
    if (q.startsWith(QLatin1String("HD")) || q.startsWith(QLatin1String("720")))
        return 2;
    if (q.startsWith(QLatin1String("SD")))
        return 1;
    return 0;
}

// Rows for TMDB 5 in HD, an unidentified title, and TMDB 5 in 4K give two results: the 4K row with
// count 2, then the unidentified one with count 1. The groups point into `rows` while they are
// built; the returned pairs hold copies and may outlive it.
std::vector<std::pair<LocalChannel, int>> groupVodSearchRows(const std::vector<LocalChannel>& rows) {
    QHash<QString, qsizetype> indexOf;
    std::vector<std::vector<const LocalChannel*>> groups;
    for (const LocalChannel& row : rows) {
        // The "t:" and "n:" prefixes keep a TMDB number from colliding with a title that is itself
        // a number.
        const QString key =
            row.tmdbId ? QStringLiteral("t:") + QString::number(*row.tmdbId)
                       : QStringLiteral("n:") + row.cleanedName + QLatin1Char('|') + searchYearText(row.year);
        const auto found = indexOf.constFind(key);
        if (found == indexOf.constEnd()) {
            indexOf.insert(key, static_cast<qsizetype>(groups.size()));
            groups.push_back({&row});
        } else {
            groups[static_cast<size_t>(*found)].push_back(&row);
        }
    }
    std::vector<std::pair<LocalChannel, int>> grouped;
    grouped.reserve(groups.size());
    for (auto& members : groups) {
        // The sort is stable, so copies equal in both rank and source order keep the order of
        // `rows` and the chosen one is predictable.
        std::stable_sort(members.begin(), members.end(), [](const LocalChannel* a, const LocalChannel* b) {
            const int rankA = searchQualityRank(a->quality);
            const int rankB = searchQualityRank(b->quality);
            if (rankA != rankB)
                return rankA > rankB;
            return a->sourceOrder < b->sourceOrder;
        });
        grouped.emplace_back(*members.front(), static_cast<int>(members.size()));
    }
    return grouped;
}

QString searchItemText(const QJsonValue& value) {
    switch (value.type()) {
        case QJsonValue::String:
            return value.toString();
        case QJsonValue::Double: {
            const double number = value.toDouble();
            // JSON has one number type, so an id sent as 42 arrives as a double; the round trip
            // through qint64 detects a whole value and writes "42", while 7.5 stays "7.5".
            if (number == static_cast<double>(static_cast<qint64>(number)))
                return QString::number(static_cast<qint64>(number));
            return QString::number(number);
        }
        case QJsonValue::Bool:
            return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        default:
            return QString();
    }
}

// Presence of a key decides between the alternatives, not its value: a "channel_id" that is null
// still wins over "id" and gives an empty text. A "tmdb_id" of 603 gives "tmdb:603"; zero or a
// negative one falls through to the other keys, though details.tmdbId still carries it.
Channel searchItemToChannel(const QJsonObject& item) {
    const JsonReader reader(item);
    const std::optional<qint64> tmdbId = reader.optionalTruncatedInteger("tmdb_id");
    QString id;
    if (tmdbId && *tmdbId >= 1)
        id = QStringLiteral("tmdb:") + QString::number(*tmdbId);
    else if (item.contains(QLatin1String("channel_id")))
        id = searchItemText(item.value(QLatin1String("channel_id")));
    else
        id = searchItemText(item.value(QLatin1String("id")));
    const QString name = item.contains(QLatin1String("title"))
                             ? searchItemText(item.value(QLatin1String("title")))
                             : searchItemText(item.value(QLatin1String("name")));
    const QString type = item.contains(QLatin1String("type"))
                             ? searchItemText(item.value(QLatin1String("type")))
                             : QStringLiteral("movie");
    Channel::Details details;
    details.tmdbId = tmdbId;
    details.tmdbTitle = optionalSearchItemText(item, "title");
    details.tmdbTitleFr = optionalSearchItemText(item, "title_fr");
    details.tmdbPosterUrl = optionalSearchItemText(item, "poster_url");
    details.tmdbPosterUrlFr = optionalSearchItemText(item, "poster_url_fr");
    details.tmdbYear = reader.optionalTruncatedInteger("year");
    details.tmdbRating = reader.optionalNumber("rating");
    details.isRemote = true;
    return Channel(id, searchItemText(item.value(QLatin1String("source_id"))), name,
                   searchItemText(item.value(QLatin1String("stream_url"))), type,
                   QDateTime::fromSecsSinceEpoch(0), std::move(details));
}

QList<QJsonObject> searchReplyObjects(const QJsonValue& reply, const char* key) {
    if (!reply.isObject())
        throw JsonReadError(JsonReadError::Kind::Type, QString(), QStringLiteral("expected an object"));
    const JsonReader reader(reply.toObject());
    QList<QJsonObject> objects;
    const std::optional<QJsonArray> list = reader.optionalArray(key);
    if (!list)
        return objects;
    // Entries that are not objects are skipped without an error, so a list of one object, a number
    // and a null yields one object.
    for (const QJsonValue& entry : *list) {
        if (entry.isObject())
            objects.append(entry.toObject());
    }
    return objects;
}

// An exception from one item leaves the function, so the caller gets either the full list or none
// of it.
QList<Channel> searchItemsOf(const QJsonValue& reply) {
    QList<Channel> items;
    for (const QJsonObject& item : searchReplyObjects(reply, "items"))
        items.append(searchItemToChannel(item));
    return items;
}

// As with the items, one actor without a valid id or name makes the whole call throw.
QList<ActorSearchResult> searchActorsOf(const QJsonValue& reply) {
    QList<ActorSearchResult> actors;
    for (const QJsonObject& actor : searchReplyObjects(reply, "actors"))
        actors.append(ActorSearchResult::fromJson(actor));
    return actors;
}

}  // namespace tavix
