/*
 * Answers a panel's stream addresses with a small set of test media. The constructor copies the
 * panel's stream ids and registers handlers on its server; stream() sorts path-style addresses by
 * their first segment, timeshiftPhp() handles the query form, and segment() serves the pieces the
 * live playlist names. The playlist is rendered from the clock at each request, while the other
 * answers are ranges of fixed bytes.
 */
#include "fakes/dev/dev_stream_routes.h"

#include <QUrl>

#include "fakes/http/ranged_response.h"

namespace tavix::fakes {

namespace {

constexpr char kHlsPrefix[] = "/hls/";
const QByteArray kTsType = "video/mp2t";
const QByteArray kFilmType = "video/mp4";
const QByteArray kPlaylistType = "application/vnd.apple.mpegurl";

QSet<QString> idsOf(const QJsonArray& rows) {
    QSet<QString> ids;
    for (const QJsonValue& row : rows)
        ids.insert(row.toObject().value(QLatin1String("stream_id")).toVariant().toString());
    return ids;
}

// Prefixes the segment names so that a player following the playlist comes back to the route
// handled by segment().
QList<LiveHlsPlaylist::Segment> servedFrom(const QList<LiveHlsPlaylist::Segment>& segments) {
    QList<LiveHlsPlaylist::Segment> served;
    for (const auto& segment : segments)
        served.append({QLatin1String(kHlsPrefix) + segment.uri, segment.seconds});
    return served;
}

// "ID.ext" → ("ID", "ext"); no dot → ("ID", "").
std::pair<QString, QString> splitName(const QString& name) {
    // The last dot counts: "a.b.ts" gives ("a.b", "ts").
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {name, QString()};
    return {name.left(dot), name.mid(dot + 1)};
}

}  // namespace

DevStreamRoutes::DevStreamRoutes(FakeXtreamPanel& panel, const TestMedia& media, QString username,
                                 QString password, std::shared_ptr<Clock> clock)
    : m_media(media),
      m_username(std::move(username)),
      m_password(std::move(password)),
      m_clock(std::move(clock)),
      m_playlist(servedFrom(media.liveSegments()), TestMedia::kSegmentMs),
      m_liveIds(idsOf(panel.liveStreams())),
      m_filmIds(idsOf(panel.vodStreams())) {
    // The handlers capture `this`, and m_media is a reference, so this object and the media must
    // outlive the server's use of these routes. The id sets were filled above, once: a stream
    // added to the panel later answers 404.
    FakeHttpServer& server = panel.server();
    for (const QByteArray& method : {QByteArray("GET"), QByteArray("HEAD")}) {
        for (const char* prefix : {"/live/", "/movie/", "/series/", "/timeshift/"}) {
            server.routePrefix(method, QLatin1String(prefix),
                               [this](const RecordedRequest& r) { return stream(r); });
        }
        server.route(method, QStringLiteral("/streaming/timeshift.php"),
                     [this](const RecordedRequest& r) { return timeshiftPhp(r); });
        server.routePrefix(method, QLatin1String(kHlsPrefix),
                           [this](const RecordedRequest& r) { return segment(r); });
    }
}

QByteArray DevStreamRoutes::livePlaylist() const {
    return m_playlist.render(m_clock->nowMs());
}

// Split before decoding, so that an account name holding "/" stays one segment.
QStringList DevStreamRoutes::encodedSegments(const RecordedRequest& request) {
    QStringList segments;
    // "/live/a%2Fb/pw/7.ts" gives "live", "a/b", "pw" and "7.ts". Decoded first, it would split
    // into five parts and miss the count that stream() expects.
    const QString encoded = request.url.path(QUrl::FullyEncoded);
    for (const QString& part : encoded.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        segments.append(QUrl::fromPercentEncoding(part.toUtf8()));
    return segments;
}

FakeResponse DevStreamRoutes::stream(const RecordedRequest& request) const {
    const QStringList parts = encodedSegments(request);
    // Four parts are the least any address has, and this guards the at(1) and at(2) reads below.
    // The account is checked before the id, so a wrong account gets 403 even for an unknown id.
    if (parts.size() < 4)
        return FakeResponse::empty(404);
    if (parts.at(1) != m_username || parts.at(2) != m_password)
        return FakeResponse::empty(403);
    const QString& kind = parts.at(0);
    const auto [id, extension] = splitName(parts.last());
    // Six parts: kind, user, password, minutes, start and file. Minutes and start are not read;
    // every programme plays the same stream.
    if (kind == QLatin1String("timeshift"))
        return parts.size() == 6 && m_liveIds.contains(id)
                   ? rangedResponse(request, m_media.liveTs(), kTsType)
                   : FakeResponse::empty(404);
    if (parts.size() != 4)
        return FakeResponse::empty(404);
    if (kind == QLatin1String("live")) {
        if (!m_liveIds.contains(id))
            return FakeResponse::empty(404);
        // The playlist moves on with the clock, so a cached one would go stale. Any other
        // extension, or none, gets the transport stream.
        if (extension == QLatin1String("m3u8"))
            return FakeResponse::bytes(livePlaylist(), kPlaylistType).withHeader("Cache-Control", "no-cache");
        return rangedResponse(request, m_media.liveTs(), kTsType);
    }
    // Film ids are checked, series episode ids are not: any episode address of the right account
    // plays the film.
    if (kind == QLatin1String("movie") && !m_filmIds.contains(id))
        return FakeResponse::empty(404);
    return rangedResponse(request, m_media.film(), kFilmType);
}

FakeResponse DevStreamRoutes::timeshiftPhp(const RecordedRequest& request) const {
    if (request.queryValue(QStringLiteral("username")) != m_username ||
        request.queryValue(QStringLiteral("password")) != m_password)
        return FakeResponse::empty(403);
    if (!m_liveIds.contains(request.queryValue(QStringLiteral("stream"))))
        return FakeResponse::empty(404);
    return rangedResponse(request, m_media.liveTs(), kTsType);
}

FakeResponse DevStreamRoutes::segment(const RecordedRequest& request) const {
    // sizeof counts the closing NUL, so "/hls/" gives 6 - 1 = 5 characters to skip.
    const QString name = request.path.mid(qsizetype(sizeof(kHlsPrefix) - 1));
    const QByteArray body = m_media.segment(name);
    // An empty body is taken to mean an unknown segment name.
    if (body.isEmpty())
        return FakeResponse::empty(404);
    return rangedResponse(request, body, kTsType);
}

}  // namespace tavix::fakes
