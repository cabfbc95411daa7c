/*
 * Answers a subtitle REST API from public members that a test fills in. The constructor binds
 * routes to handlers, and these read the members at the time of each request, so a change made
 * after start() shows in the next answer. A typical path is search(), then download(), whose link
 * leads back to this server's own file route, which serves the bytes stored under that id.
 */
#include "fakes/subtitles/fake_subtitle_service.h"

namespace tavix::fakes {

namespace {
const QLatin1String kSubtitleApi("/api/v1");
const QLatin1String kFiles("/files/");
}  // namespace

QJsonObject FakeSubtitleService::item(const QString& language, qint64 downloads, const QJsonArray& files,
                                      const QJsonObject& extra) {
    // The extra attributes go in first, so a key that is also set below takes the value from
    // below. An empty language adds no "language" key, which gives an item without one unless
    // `extra` supplies it.
    QJsonObject attributes = extra;
    if (!language.isEmpty())
        attributes.insert(QStringLiteral("language"), language);
    attributes.insert(QStringLiteral("download_count"), downloads);
    attributes.insert(QStringLiteral("format"), QStringLiteral("srt"));
    attributes.insert(QStringLiteral("files"), files);
    return QJsonObject{{QStringLiteral("type"), QStringLiteral("subtitle")},
                       {QStringLiteral("attributes"), attributes}};
}

QJsonObject FakeSubtitleService::file(qint64 fileId, const QString& fileName) {
    return QJsonObject{{QStringLiteral("file_id"), fileId}, {QStringLiteral("file_name"), fileName}};
}

FakeSubtitleService::FakeSubtitleService() {
    // The handlers hold `this`, so the object has to stay at the same address while its server can
    // answer.
    m_server.route("GET", kSubtitleApi + QStringLiteral("/subtitles"),
                   [this](const RecordedRequest& r) { return search(r); });
    m_server.route("POST", kSubtitleApi + QStringLiteral("/download"),
                   [this](const RecordedRequest& r) { return download(r); });
    m_server.route("POST", kSubtitleApi + QStringLiteral("/login"),
                   [this](const RecordedRequest& r) { return login(r); });
    m_server.route("DELETE", kSubtitleApi + QStringLiteral("/logout"), [this](const RecordedRequest& r) {
        return authorised(r) ? FakeResponse::json(QJsonObject{{QStringLiteral("status"), 200}})
                             : FakeResponse::empty(401);
    });
    m_server.route("GET", kSubtitleApi + QStringLiteral("/infos/user"),
                   [this](const RecordedRequest& r) { return user(r); });
    m_server.routePrefix("GET", kFiles, [this](const RecordedRequest& r) {
        bool ok = false;
        // "/files/12" leaves "12", which becomes id 12. A rest that is not a whole number clears
        // `ok` and gets the same 404 as an id without bytes.
        const qint64 id = r.path.mid(kFiles.size()).toLongLong(&ok);
        if (!ok || !fileBytes.contains(id))
            return FakeResponse::empty(404);
        return FakeResponse::bytes(fileBytes.value(id), "application/x-subrip");
    });
}

bool FakeSubtitleService::start(quint16 port) {
    return m_server.start(port);
}

QString FakeSubtitleService::apiUrl() const {
    return m_server.baseUrl().toString() + kSubtitleApi;
}

QString FakeSubtitleService::fileUrl(qint64 fileId) const {
    return m_server.baseUrl().toString() + kFiles + QString::number(fileId);
}

bool FakeSubtitleService::authorised(const RecordedRequest& request) const {
    // The whole header value is compared, so a missing header or another scheme is refused.
    // Changing `token` in a test makes a token handed out earlier count as expired.
    return request.header("Authorization") == "Bearer " + token.toUtf8();
}

FakeResponse FakeSubtitleService::search(const RecordedRequest& request) const {
    // The key is checked by this handler alone; download() and login() answer without looking at
    // it.
    if (request.header("Api-Key") != kApiKey)
        return FakeResponse::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("bad key")}}, 403);
    const QString pageText = request.queryValue(QStringLiteral("page"));
    // No page parameter means page 1, while text that is not a number becomes 0 and so matches no
    // page.
    const int page = pageText.isEmpty() ? 1 : pageText.toInt();
    QJsonObject body{{QStringLiteral("page"), page}};
    body.insert(QStringLiteral("data"),
                page >= 1 && page <= pages.size() ? pages.at(page - 1) : QJsonArray());
    // The total is sent with the first page only, so a client has to remember it while it fetches
    // the others.
    if (totalPages && page == 1)
        body.insert(QStringLiteral("total_pages"), *totalPages);
    return FakeResponse::json(body);
}

FakeResponse FakeSubtitleService::download(const RecordedRequest& request) const {
    // A non-zero status takes the place of the whole answer before the request body is read. The
    // message stays the same whatever the status is.
    if (downloadStatus != 0)
        return FakeResponse::json(
            QJsonObject{
                {QStringLiteral("message"), QStringLiteral("You have downloaded your allowed 5 subtitles")}},
            downloadStatus);
    // A missing or non-numeric "file_id" becomes 0. The link is made for whatever id was asked
    // for; an id without bytes fails only when the link is fetched.
    const qint64 id = request.json().object().value(QStringLiteral("file_id")).toInteger();
    return FakeResponse::json(QJsonObject{{QStringLiteral("link"), fileUrl(id)},
                                          {QStringLiteral("file_name"), QStringLiteral("../../evil.srt")},
                                          {QStringLiteral("remaining"), remaining},
                                          {QStringLiteral("reset_time_utc"), resetTimeUtc}});
}

QJsonObject FakeSubtitleService::userObject() const {
    // The used count is derived so that the three figures agree: with the defaults, 20 allowed and
    // 18 remaining give 2 used. These are separate from `remaining`, which download() reports, and
    // a download changes neither.
    return QJsonObject{{QStringLiteral("user_id"), 77},
                       {QStringLiteral("level"), QStringLiteral("Sub leecher")},
                       {QStringLiteral("vip"), false},
                       {QStringLiteral("allowed_downloads"), allowedDownloads},
                       {QStringLiteral("remaining_downloads"), remainingDownloads},
                       {QStringLiteral("downloads_count"), allowedDownloads - remainingDownloads}};
}

FakeResponse FakeSubtitleService::login(const RecordedRequest& request) const {
    const QJsonObject body = request.json().object();
    if (body.value(QStringLiteral("username")).toString() != username ||
        body.value(QStringLiteral("password")).toString() != password)
        return FakeResponse::json(
            QJsonObject{{QStringLiteral("message"), QStringLiteral("Invalid credentials")}}, 401);
    // The same user object is sent under "user" and "data", so a client may read either. The token
    // is the one authorised() expects on later calls.
    return FakeResponse::json(QJsonObject{{QStringLiteral("user"), userObject()},
                                          {QStringLiteral("data"), userObject()},
                                          {QStringLiteral("token"), token},
                                          {QStringLiteral("status"), 200}});
}

FakeResponse FakeSubtitleService::user(const RecordedRequest& request) const {
    if (!authorised(request))
        return FakeResponse::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("expired")}}, 401);
    return FakeResponse::json(QJsonObject{{QStringLiteral("data"), userObject()}});
}

}  // namespace tavix::fakes
