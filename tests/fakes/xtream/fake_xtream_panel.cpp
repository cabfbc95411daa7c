/*
 * Imitates an Xtream panel on a local HTTP server. The constructor generates a catalogue from a
 * seed and registers the routes; playerApi() then answers from those JSON lists, m3uPlaylist()
 * writes the films and channels out as a playlist, and stream() gives one configured body for the
 * media paths. Tests can change the lists, the guide and the stream answer, or queue responses per
 * action or path. Queued responses are used up one by one before the normal answer returns, and
 * they are looked up before the credentials are checked.
 */
#include "fakes/xtream/fake_xtream_panel.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <algorithm>
#include <functional>
#include <iterator>

#include "core/xtream/xtream_client.h"
#include "fakes/dev/test_media.h"
#include "fakes/http/ranged_response.h"

namespace tavix::fakes {

namespace {

// nameFor() draws from this list and the two below with fixed bounds of 12, 8 and 5. Those bounds
// have to follow when an entry is added or removed.
const char* const kNameWords[] = {"Étoile", "Noël",  "Crème",    "Ñandú",  "Storm",  "River",
                                  "Çay",    "Night", "Ødegaard", "Garden", "Mañana", "Île"};
// The leading space is part of each tag and keeps them apart at the end of a name: " FHD" does not
// end with " HD", because an F stands where the space would be.
const char* const kTags[] = {"", " FHD", " HD", " 4K HDR", " HEVC", " 1080p", " SD", " FHD+"};
const char* const kPrefixes[] = {"", "|FR| ", "FR - ", "EN| ", "|DE| "};
// One live category as several providers spell it.
const char* const kAlikeLiveNames[] = {"FR | Actualités", "UK | ACTUALITES", "|DE| Actualites",
                                       "Actualités ║ HD", "ES | actualités"};

QString nameFor(QRandomGenerator& rng, int index, bool withYear) {
    // The number wraps at 997, so index 1000 gives 3 and names are not unique; rows are told apart
    // by their ids. An extra draw from `rng` here would change the rows generated after it for the
    // same seed.
    QString name = QString::fromUtf8(kPrefixes[rng.bounded(5)]) +
                   QString::fromUtf8(kNameWords[rng.bounded(12)]) + QLatin1Char(' ') +
                   QString::fromUtf8(kNameWords[rng.bounded(12)]) + QLatin1Char(' ') +
                   QString::number(index % 997);
    // About half of the names that may have a year get one, from 1960 to 2019. The quality tag
    // comes after it, at the very end, where retagged() looks for it.
    if (withYear && rng.bounded(2) == 0) {
        name += QLatin1Char(' ') + QString::number(1960 + rng.bounded(60));
    }
    return name + QString::fromUtf8(kTags[rng.bounded(8)]);
}

// Panels send ids as numbers or as numeric texts; both appear.
QJsonValue idValue(QRandomGenerator& rng, int id) {
    return rng.bounded(2) == 0 ? QJsonValue(id) : QJsonValue(QString::number(id));
}

QJsonArray categories(const char* prefix, int count, int firstId) {
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        // The id is text on purpose of matching: the category filter in playerApi() compares
        // texts, and a JSON number would read there as an empty one.
        list.append(QJsonObject{{"category_id", QString::number(firstId + i)},
                                {"category_name", QStringLiteral("%1 %2").arg(QLatin1String(prefix)).arg(i)},
                                {"parent_id", 0}});
    }
    return list;
}

QByteArray contentTypeOf(const QString& path, Compression compression) {
    // Compression decides before the file name does: "guide.xml" packed with gzip is
    // "application/gzip", and only an uncompressed file is judged by its ending.
    switch (compression) {
        case Compression::Gzip:
            return "application/gzip";
        case Compression::Xz:
            return "application/x-xz";
        case Compression::Zip:
            return "application/zip";
        case Compression::None:
            break;
    }
    if (path.endsWith(QLatin1String(".m3u")) || path.endsWith(QLatin1String(".m3u8"))) {
        return "audio/x-mpegurl";
    }
    if (path.endsWith(QLatin1String(".xml"))) {
        return "application/xml";
    }
    return "application/octet-stream";
}

// The name under another quality tag than the one it ends with.
QString retagged(const QString& name) {
    QString base = name;
    for (const char* tag : kTags) {
        const QString text = QString::fromUtf8(tag);
        // The empty tag has to be skipped, since each name ends with an empty text and the loop
        // would stop there with nothing removed.
        if (!text.isEmpty() && base.endsWith(text)) {
            base.chop(text.size());
            break;
        }
    }
    // "Storm River 5 FHD" becomes "Storm River 5 4K HDR", and a name ending in " 4K HDR" gets "
    // FHD". The result therefore differs from the original even when that had no tag.
    const QString other =
        name.endsWith(QLatin1String(" 4K HDR")) ? QStringLiteral(" FHD") : QStringLiteral(" 4K HDR");
    return base + other;
}

// Turns the last `count` entries of `list` into copies of the first ones.
void makeQualityCopies(QJsonArray& list, int count,
                       const std::function<void(QJsonObject&, QJsonObject&, int)>& bind) {
    // At most half of the list is used, so that no row is both original and copy. With 5 rows and
    // a count of 4, two pairs remain: row 0 with row 4, and row 1 with row 3.
    count = std::min<int>(count, int(list.size()) / 2);
    for (int j = 0; j < count; ++j) {
        QJsonObject original = list.at(j).toObject();
        const int at = int(list.size()) - 1 - j;
        QJsonObject copy = list.at(at).toObject();
        // The copy takes over the name and category but keeps its own id, so it remains a separate
        // entry to a client. `bind` can then adjust both rows of the pair.
        copy.insert(QStringLiteral("name"), retagged(original.value(QLatin1String("name")).toString()));
        copy.insert(QStringLiteral("category_id"), original.value(QLatin1String("category_id")));
        bind(original, copy, j);
        // toObject() returned separate objects, so the changes reach the list only through these
        // two calls.
        list.replace(j, original);
        list.replace(at, copy);
    }
}

}  // namespace

void FakeXtreamPanel::generate(const XtreamCatalogueSpec& spec, QJsonArray& vodCategories,
                               QJsonArray& vodStreams, QJsonArray& seriesCategories, QJsonArray& seriesList,
                               QJsonArray& liveCategories, QJsonArray& liveStreams) {
    // The generator is seeded here and drawn from in a fixed order of films, series and channels.
    // Changing the number of films therefore also changes the series and channels that follow.
    QRandomGenerator rng(spec.seed);
    // At least one category is made, so that the rows below have one to belong to.
    const int cats = std::max(1, spec.categoriesPerKind);
    // Each kind has its own id base, and rows pick from the same range: with 5 categories, films
    // use 100 to 104. The category lists are replaced here while the row lists are appended to, so
    // a caller passes those empty.
    vodCategories = categories("Films", cats, 100);
    seriesCategories = categories("Séries", cats, 200);
    liveCategories = categories("|FR| Sports", cats, 300);
    // Limited by the categories that exist and the five spellings available: asking for 10 with 3
    // categories renames 3.
    const int alike = std::min({spec.alikeLiveCategories, cats, int(std::size(kAlikeLiveNames))});
    for (int i = 0; i < alike; ++i) {
        QJsonObject category = liveCategories.at(i).toObject();
        category.insert(QStringLiteral("category_name"), QString::fromUtf8(kAlikeLiveNames[i]));
        liveCategories.replace(i, category);
    }
    for (int i = 0; i < spec.films; ++i) {
        // Field types vary between rows as well as values: the id and rating may be a number or
        // text, and about one film in three has an empty "tmdb_id". Readers have to accept each
        // form.
        vodStreams.append(
            QJsonObject{{"stream_id", idValue(rng, i + 1)},
                        {"name", nameFor(rng, i, true)},
                        {"category_id", QString::number(100 + rng.bounded(cats))},
                        {"stream_icon", QStringLiteral("http://img.invalid/%1.jpg").arg(i)},
                        {"rating", rng.bounded(2) ? QJsonValue("7.5") : QJsonValue(6.1)},
                        {"tmdb_id", rng.bounded(3) == 0 ? QJsonValue("") : QJsonValue(1000 + i)},
                        {"container_extension", rng.bounded(2) ? "mkv" : "mp4"},
                        {"added", QString::number(1700000000 + i)}});
    }
    for (int i = 0; i < spec.series; ++i) {
        seriesList.append(QJsonObject{{"series_id", idValue(rng, i + 1)},
                                      {"name", nameFor(rng, i, true)},
                                      {"category_id", QString::number(200 + rng.bounded(cats))},
                                      {"cover", QStringLiteral("http://img.invalid/s%1.jpg").arg(i)},
                                      {"rating", "8"},
                                      {"last_modified", QString::number(1700000500 + i)}});
    }
    for (int i = 0; i < spec.liveChannels; ++i) {
        liveStreams.append(QJsonObject{{"stream_id", idValue(rng, i + 1)},
                                       {"name", nameFor(rng, i, false)},
                                       {"category_id", QString::number(300 + rng.bounded(cats))},
                                       {"stream_icon", ""},
                                       {"epg_channel_id", QStringLiteral("ch%1.fr").arg(i)},
                                       {"tv_archive", rng.bounded(3) == 0 ? 1 : 0},
                                       {"tv_archive_duration", "3"},
                                       {"added", 1700000000 + i}});
    }
    // This has to follow the loops above, because it rewrites finished rows. Both films of a pair
    // get the same "tmdb_id", even where the original had drawn an empty one; pair 2 shares 1002.
    makeQualityCopies(vodStreams, spec.qualityCopies, [](QJsonObject& original, QJsonObject& copy, int j) {
        original.insert(QStringLiteral("tmdb_id"), 1000 + j);
        copy.insert(QStringLiteral("tmdb_id"), 1000 + j);
    });
    // Channels carry no such shared id, so a pair is linked by its name and category alone.
    makeQualityCopies(liveStreams, spec.qualityCopies, [](QJsonObject&, QJsonObject&, int) {});
}

FakeXtreamPanel::FakeXtreamPanel(QString username, QString password, XtreamCatalogueSpec spec)
    : m_username(std::move(username)),
      m_password(std::move(password)),
      m_spec(spec),
      m_streamBody(emptyTransportPackets(22)),
      m_streamType("video/mp2t"),
      m_guideBody("<?xml version=\"1.0\"?><tv></tv>"),
      m_guideType("application/xml") {
    // The lists are filled before the routes are registered. The handlers below hold `this`, so
    // the panel must stay at the same address while its server can answer.
    generate(spec, m_vodCategories, m_vodStreams, m_seriesCategories, m_seriesList, m_liveCategories,
             m_liveStreams);
    // Apart from "auth" and the list of formats, the account fields are texts, including those
    // that hold numbers.
    m_userInfo = QJsonObject{{"auth", 1},
                             {"status", "Active"},
                             {"exp_date", "1900000000"},
                             {"max_connections", "2"},
                             {"active_cons", "0"},
                             {"is_trial", "0"},
                             {"created_at", "1600000000"},
                             {"allowed_output_formats", QJsonArray{"m3u8", "ts"}}};
    m_server.route("GET", QStringLiteral("/player_api.php"),
                   [this](const RecordedRequest& r) { return playerApi(r); });
    m_server.route("GET", QStringLiteral("/get.php"), [this](const RecordedRequest& r) {
        if (auto injected = takeInjected(r.path)) {
            return *injected;
        }
        if (!hasPanelCredentials(r)) {
            return FakeResponse::empty(401);
        }
        return FakeResponse::bytes(m3uPlaylist(), "audio/x-mpegurl");
    });
    m_server.route("GET", QStringLiteral("/xmltv.php"), [this](const RecordedRequest& r) {
        if (auto injected = takeInjected(r.path)) {
            return *injected;
        }
        if (!hasPanelCredentials(r)) {
            return FakeResponse::empty(401);
        }
        // Validated as hosts of real guides do: an entity tag of the body,
        // and "not modified" to a client that holds that body already.
        const QByteArray tag =
            '"' + QCryptographicHash::hash(m_guideBody, QCryptographicHash::Sha1).toHex() + '"';
        // The tag is worked out from the current body on each request. After setGuide() with other
        // content, a client that sends its old tag gets the new guide in full.
        if (r.header("if-none-match") == tag)
            return FakeResponse::empty(304).withHeader("ETag", tag);
        return rangedResponse(r, m_guideBody, m_guideType).withHeader("ETag", tag);
    });
    // The four prefixes lead to one answer. What follows the prefix, including the account and
    // stream id, is not examined.
    for (const char* prefix : {"/live/", "/movie/", "/series/", "/timeshift/"}) {
        m_server.routePrefix("GET", QLatin1String(prefix),
                             [this](const RecordedRequest& r) { return stream(r); });
    }
    m_server.route("GET", QStringLiteral("/streaming/timeshift.php"),
                   [this](const RecordedRequest& r) { return stream(r); });
}

bool FakeXtreamPanel::start() {
    return m_server.start();
}

QString FakeXtreamPanel::host() const {
    return m_server.baseUrl().toString();
}

void FakeXtreamPanel::setPictureAddresses(const std::function<QString(const QString& key)>& address) {
    // Reads each row's id and stores the address made for a key such as "film-12". The id goes
    // through a variant because it may be a number or text, and toString() on a JSON number would
    // give nothing.
    auto point = [&address](QJsonArray& rows, const char* idKey, const char* field, const QString& kind) {
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QJsonObject row = rows.at(i).toObject();
            const QString id = row.value(QLatin1String(idKey)).toVariant().toString();
            row.insert(QLatin1String(field), address(kind + QLatin1Char('-') + id));
            rows.replace(i, row);
        }
    };
    point(m_vodStreams, "stream_id", "stream_icon", QStringLiteral("film"));
    point(m_liveStreams, "stream_id", "stream_icon", QStringLiteral("live"));
    point(m_seriesList, "series_id", "cover", QStringLiteral("series"));
    // Kept because episodes are built on request and not stored: seriesInfo() calls it later with
    // keys such as "episode-70205". Whatever the function refers to has to live as long as the
    // panel may use it.
    m_pictureAddress = address;
}

void FakeXtreamPanel::injectAction(const QString& action, QList<FakeResponse> responses) {
    // Replaces what was still queued for the action. An empty action name stands for the plain
    // account request, which sends no action.
    m_injected[action] = std::move(responses);
}

void FakeXtreamPanel::setListing(const QString& streamId, QJsonArray listing) {
    m_listings[streamId] = std::move(listing);
}

void FakeXtreamPanel::setStreamAnswer(QByteArray body, QByteArray contentType, int status) {
    m_streamBody = std::move(body);
    m_streamType = std::move(contentType);
    m_streamStatus = status;
}

void FakeXtreamPanel::hostFile(const QString& path, const QByteArray& data, Compression compression) {
    // The name of the entry inside a zip archive: "/lists/tv.m3u.zip" gives "tv.m3u". A path that
    // ends in a slash has no file name, and "data" is used instead.
    QString entryName = QFileInfo(path).fileName();
    if (entryName.endsWith(QLatin1String(".zip"))) {
        entryName.chop(4);
    }
    const QByteArray body =
        compress(data, compression, entryName.isEmpty() ? QStringLiteral("data") : entryName);
    const QByteArray type = contentTypeOf(path, compression);
    // The handler keeps its own body and type, so it does not depend on the arguments after this
    // call returns.
    auto handler = [this, body, type](const RecordedRequest& r) {
        if (auto injected = takeInjected(r.path)) {
            return *injected;
        }
        return rangedResponse(r, body, type);
    };
    m_server.route("GET", path, handler);
    // GET and HEAD share the queue of injected responses, so a HEAD request made first takes the
    // response meant for the next GET.
    m_server.route("HEAD", path, handler);
}

void FakeXtreamPanel::hostGzipEncodedFile(const QString& path, const QByteArray& data) {
    // Here gzip is only the transfer form: the type is that of the plain file and the header
    // announces the encoding, so a client is expected to unpack it. In hostFile() the compressed
    // file is itself the content. Range requests are not handled here.
    const QByteArray body = gzipCompress(data);
    const QByteArray type = contentTypeOf(path, Compression::None);
    auto handler = [this, body, type](const RecordedRequest& r) {
        if (auto injected = takeInjected(r.path)) {
            return *injected;
        }
        return FakeResponse::bytes(body, type).withHeader("Content-Encoding", "gzip");
    };
    m_server.route("GET", path, handler);
    m_server.route("HEAD", path, handler);
}

void FakeXtreamPanel::setGuide(const QByteArray& xml, Compression compression) {
    // The same name serves for the archive entry and for the type, so an uncompressed guide is
    // sent as "application/xml".
    m_guideBody = compress(xml, compression, QStringLiteral("guide.xml"));
    m_guideType = contentTypeOf(QStringLiteral("guide.xml"), compression);
}

void FakeXtreamPanel::injectPath(const QString& path, QList<FakeResponse> responses) {
    // Takes effect for "/get.php", "/xmltv.php" and hosted files, whose handlers ask
    // takeInjected(). The player API has its own queue, filled by injectAction().
    m_injectedPaths[path] = std::move(responses);
}

QString FakeXtreamPanel::fileUrl(const QString& path) const {
    return host() + path;
}

QString FakeXtreamPanel::credentialQuery() const {
    // Encoded so that a character such as "&" in a password does not end the parameter early;
    // hasPanelCredentials() compares the decoded values.
    return QStringLiteral("username=") + XtreamClient::encodeComponent(m_username) +
           QStringLiteral("&password=") + XtreamClient::encodeComponent(m_password);
}

QString FakeXtreamPanel::playlistUrl() const {
    return host() + QStringLiteral("/get.php?") + credentialQuery() +
           QStringLiteral("&type=m3u_plus&output=ts");
}

QString FakeXtreamPanel::guideUrl() const {
    return host() + QStringLiteral("/xmltv.php?") + credentialQuery();
}

bool FakeXtreamPanel::hasPanelCredentials(const RecordedRequest& request) const {
    return request.query.queryItemValue("username", QUrl::FullyDecoded) == m_username &&
           request.query.queryItemValue("password", QUrl::FullyDecoded) == m_password;
}

std::optional<FakeResponse> FakeXtreamPanel::takeInjected(const QString& path) {
    auto it = m_injectedPaths.find(path);
    // A used-up queue stays in the table as an empty list, so it has to be treated like a path
    // that was never injected.
    if (it == m_injectedPaths.end() || it->isEmpty()) {
        return std::nullopt;
    }
    return it->takeFirst();
}

FakeResponse FakeXtreamPanel::playerApi(const RecordedRequest& request) {
    const QString action = request.query.queryItemValue("action", QUrl::FullyDecoded);
    // Looked up before the account check, so a queued response is given even to a request with
    // wrong credentials.
    auto injected = m_injected.find(action);
    if (injected != m_injected.end() && !injected->isEmpty()) {
        return injected->takeFirst();
    }
    if (!hasPanelCredentials(request)) {
        // Panels answer bad credentials with a 200 and auth 0.
        return FakeResponse::json(QJsonObject{{"user_info", QJsonObject{{"auth", 0}}}});
    }
    if (action.isEmpty()) {
        return FakeResponse::json(
            QJsonObject{{"user_info", m_userInfo}, {"server_info", QJsonObject{{"url", "127.0.0.1"}}}});
    }
    // Points at the member lists, so changes made by setPictureAddresses() show here. An action
    // that is not in the table gives a null pointer and falls through to the checks below.
    const QHash<QString, const QJsonArray*> lists{
        {"get_vod_categories", &m_vodCategories},       {"get_vod_streams", &m_vodStreams},
        {"get_series_categories", &m_seriesCategories}, {"get_series", &m_seriesList},
        {"get_live_categories", &m_liveCategories},     {"get_live_streams", &m_liveStreams},
    };
    if (const QJsonArray* list = lists.value(action)) {
        const QString category = request.query.queryItemValue("category_id", QUrl::FullyDecoded);
        // Without a category the list is sent whole. An unknown category gives an empty list and
        // not an error.
        if (category.isEmpty()) {
            return FakeResponse::json(*list);
        }
        QJsonArray filtered;
        for (const QJsonValue& row : *list) {
            if (row.toObject().value("category_id").toString() == category) {
                filtered.append(row);
            }
        }
        return FakeResponse::json(filtered);
    }
    if (action == QLatin1String("get_simple_data_table")) {
        const QString stream = request.query.queryItemValue("stream_id", QUrl::FullyDecoded);
        // A stream for which setListing() was not called gets an empty list of programmes.
        return FakeResponse::json(QJsonObject{{"epg_listings", m_listings.value(stream)}});
    }
    if (action == QLatin1String("get_series_info")) {
        return FakeResponse::json(seriesInfo(request.query.queryItemValue("series_id", QUrl::FullyDecoded)));
    }
    // Unknown actions are answered with an empty list and a normal status.
    return FakeResponse::json(QJsonArray());
}

// Episode ids are derived from the series id, season and number, so they
// stay unique across series and the same from one run to the next.
QJsonObject FakeXtreamPanel::seriesInfo(const QString& seriesId) const {
    QJsonObject series;
    for (const QJsonValue& row : m_seriesList) {
        // The stored id may be a number or text, so both are brought to text before comparing with
        // the request.
        if (row.toObject().value("series_id").toVariant().toString() == seriesId) {
            series = row.toObject();
            break;
        }
    }
    QJsonObject episodes;
    QJsonArray seasonLists;
    QJsonArray seasons;
    // For an unknown series the loops are skipped, and the answer keeps its usual shape with empty
    // seasons and episodes.
    if (!series.isEmpty()) {
        const int seriesNumber = seriesId.toInt();
        for (int season = 1; season <= m_spec.seasonsPerSeries; ++season) {
            QJsonArray list;
            for (int episode = 1; episode <= m_spec.episodesPerSeason; ++episode) {
                // A dropped episode is named by series, season and number, so "12:1:3" removes
                // episode 3 of season 1. The numbers of the others do not move up.
                if (m_droppedEpisodes.contains(
                        QStringLiteral("%1:%2:%3").arg(seriesId).arg(season).arg(episode)))
                    continue;
                // Series 7, season 2, episode 5 gives (7 * 100 + 2) * 100 + 5 = 70205. Season and
                // episode have two digits each, so ids stay distinct only while both are below
                // 100.
                const QString id = QString::number((seriesNumber * 100 + season) * 100 + episode);
                // The date is built from season and episode, capped so that it exists in the
                // calendar: season 14, episode 30 gives 2024-12-28. Durations grow by a minute per
                // episode, so episode 3 lasts 1680 seconds.
                list.append(QJsonObject{
                    {"id", id},
                    {"episode_num", episode},
                    {"title", QStringLiteral("%1 S%2E%3")
                                  .arg(series.value("name").toString())
                                  .arg(season, 2, 10, QLatin1Char('0'))
                                  .arg(episode, 2, 10, QLatin1Char('0'))},
                    {"container_extension", "mp4"},
                    {"season", season},
                    {"info",
                     QJsonObject{
                         {"duration_secs", 1500 + episode * 60},
                         {"rating", "7.2"},
                         {"plot", QStringLiteral("Épisode %1 de la saison %2.").arg(episode).arg(season)},
                         {"release_date", QStringLiteral("2024-%1-%2")
                                              .arg(std::min(season, 12), 2, 10, QLatin1Char('0'))
                                              .arg(std::min(episode, 28), 2, 10, QLatin1Char('0'))},
                         {"movie_image",
                          m_pictureAddress ? m_pictureAddress(QStringLiteral("episode-") + id) : QString()}}},
                });
            }
            // Adds irregular rows to season 1: one without an id, one whose "info" is a list, and
            // one with a numeric id and title and a fractional duration as text. Their numbers 90
            // to 92 stay clear of ordinary episodes while a season has fewer than 90.
            if (m_oddEpisodes && season == 1) {
                list.append(QJsonObject{{"episode_num", 90}, {"title", "Without id"}, {"season", season}});
                list.append(QJsonObject{{"id", QString::number((seriesNumber * 100 + season) * 100 + 91)},
                                        {"episode_num", "91"},
                                        {"title", "Info as a list"},
                                        {"info", QJsonArray{"duration_secs", 60}}});
                list.append(QJsonObject{{"id", (seriesNumber * 100 + season) * 100 + 92},
                                        {"episode_num", 92},
                                        {"title", 92},
                                        {"info", QJsonObject{{"duration_secs", "2712.6"}, {"rating", 8.5}}}});
            }
            // A season whose episodes were all dropped is left out of both "seasons" and
            // "episodes".
            if (!list.isEmpty()) {
                episodes.insert(QString::number(season), list);
                seasonLists.append(list);
                seasons.append(QJsonObject{{"season_number", season},
                                           {"name", QStringLiteral("Saison %1").arg(season)},
                                           {"episode_count", list.size()}});
            }
        }
    }
    // As an object, "episodes" is keyed by season number. As a list it has only positions, and
    // since empty seasons are left out, position 0 is the first season that has episodes, not
    // necessarily season 1.
    return QJsonObject{
        {"seasons", seasons},
        {"info", QJsonObject{{"name", series.value("name")}, {"cover", series.value("cover")}}},
        {"episodes", m_episodesAsList ? QJsonValue(seasonLists) : QJsonValue(episodes)}};
}

FakeResponse FakeXtreamPanel::stream(const RecordedRequest& request) const {
    // Any status other than 200 is sent with the full body, so a range request gets the configured
    // status unchanged.
    if (m_streamStatus != 200) {
        return FakeResponse::bytes(m_streamBody, m_streamType, m_streamStatus);
    }
    return rangedResponse(request, m_streamBody, m_streamType);
}

QByteArray FakeXtreamPanel::m3uPlaylist() const {
    QByteArray out = "#EXTM3U\n";
    // Maps category ids to names, since a playlist row gives its group by name while the JSON rows
    // hold only the id.
    auto groupsOf = [](const QJsonArray& cats) {
        QHash<QString, QString> names;
        for (const QJsonValue& c : cats) {
            names.insert(c.toObject().value("category_id").toString(),
                         c.toObject().value("category_name").toString());
        }
        return names;
    };
    // Stream addresses carry the account like a panel's do, encoded so that
    // any user name or password stays one path segment.
    const QString account = XtreamClient::encodeComponent(m_username) + QLatin1Char('/') +
                            XtreamClient::encodeComponent(m_password);
    auto appendRows = [&](const QJsonArray& rows, const QJsonArray& cats, const char* path, bool live) {
        const QHash<QString, QString> groups = groupsOf(cats);
        for (const QJsonValue& v : rows) {
            const QJsonObject row = v.toObject();
            const QString id = row.value("stream_id").toVariant().toString();
            // Channel rows have no extension field, so "ts" is fixed for them. A film without one
            // falls back to "mp4".
            const QString extension = live ? QStringLiteral("ts")
                                           : row.value("container_extension").toString(QStringLiteral("mp4"));
            const QString name = row.value("name").toString();
            // The four texts are passed in one arg() call, which replaces the markers in a single
            // pass; with chained calls, a "%1" inside a name would be taken for a marker. Films
            // have no "epg_channel_id", so their "tvg-id" is empty.
            out += QStringLiteral(
                       "#EXTINF:-1 tvg-id=\"%1\" tvg-name=\"%2\" tvg-logo=\"%3\" group-title=\"%4\",%2\n")
                       .arg(row.value("epg_channel_id").toString(), name, row.value("stream_icon").toString(),
                            groups.value(row.value("category_id").toString()))
                       .toUtf8();
            // Channel 12 becomes host/live/user/password/12.ts, a path that the "/live/" route
            // answers.
            out += QStringLiteral("%1/%2/%3/%4.%5\n")
                       .arg(host(), QLatin1String(path), account, id, extension)
                       .toUtf8();
        }
    };
    // Channels come before films. Series are not written to the playlist and are found only
    // through the player API.
    appendRows(m_liveStreams, m_liveCategories, "live", true);
    appendRows(m_vodStreams, m_vodCategories, "movie", false);
    return out;
}

}  // namespace tavix::fakes
