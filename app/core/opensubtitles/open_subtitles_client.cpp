/*
 * Talks to the subtitle service over one HTTP client that carries the API key, and fetches the
 * subtitle files through a separate one. login() obtains a token and puts it in the storage; the
 * other service calls read it from there through authorization() each time, so a login or logout
 * takes effect without rebuilding the client. Without a token, searches and download requests go
 * out anonymously, whereas fetchUser() returns nothing.
 */
#include "core/opensubtitles/open_subtitles_client.h"

#include <QJsonArray>
#include <QUrl>
#include <algorithm>
#include <stdexcept>

#include "base/logging/app_logger.h"
#include "core/api/http_client.h"

namespace tavix {

namespace {

constexpr auto kOsClientLogTag = "os";
constexpr auto kOsUserAgent = "Tavix v2.0.0";

std::runtime_error osClientFailure(const QString& text) {
    return std::runtime_error(text.toStdString());
}

// An array, a scalar or a body without JSON gives an empty object, so callers can look up fields
// without checking the type first.
QJsonObject osBodyObject(const HttpResponse& response) {
    return response.json.isObject() ? response.json.toObject() : QJsonObject();
}

}  // namespace

OpenSubtitlesClient::OpenSubtitlesClient(Settings settings, std::shared_ptr<OpenSubtitlesStorage> storage)
    : m_settings(std::move(settings)), m_storage(std::move(storage)) {
    HttpClientOptions options;
    options.baseUrl = m_settings.baseUrl;
    options.connectTimeout = std::chrono::seconds(15);
    options.sendTimeout = std::chrono::seconds(15);
    options.receiveTimeout = std::chrono::seconds(20);
    options.clock = m_settings.clock;
    options.defaultHeaders = {
        {"Content-Type", "application/json"},
        {"Accept", "application/json"},
        {"Api-Key", m_settings.apiKey.toUtf8()},
        {"User-Agent", kOsUserAgent},
    };
    m_http = std::make_unique<HttpClient>(std::move(options));
}

OpenSubtitlesClient::~OpenSubtitlesClient() = default;

// Covers two cases: no base URL was given, or dispose() has released the HTTP client. Methods call
// this before they use m_http, so a null client is not dereferenced.
void OpenSubtitlesClient::ensureConfigured() const {
    if (m_settings.baseUrl.isEmpty() || !m_http)
        throw osClientFailure(QStringLiteral("OpenSubtitles: the service is not configured"));
}

// An empty list stands for no token: logout() and fetchUser() test for that, while the search and
// the download request just send no Authorization header.
QCoro::Task<QList<QPair<QByteArray, QByteArray>>> OpenSubtitlesClient::authorization() {
    const std::optional<QString> token = co_await m_storage->getJwt();
    if (!token)
        co_return {};
    co_return {{QByteArrayLiteral("Authorization"), "Bearer " + token->toUtf8()}};
}

// Gathers the files of the result pages, up to kMaxSearchPages, into one list. A result can carry
// several files; each becomes an entry of its own, parsed together with the attributes of its
// result.
QCoro::Task<QList<OsSubtitleFile>> OpenSubtitlesClient::searchSubtitles(qint64 tmdbId,
                                                                        std::optional<int> season,
                                                                        std::optional<int> episode,
                                                                        std::optional<bool> forced,
                                                                        CancelToken cancel) {
    ensureConfigured();
    const auto headers = co_await authorization();
    QList<OsSubtitleFile> files;
    int pages = 1;
    for (int page = 1; page <= pages; ++page) {
        // A cancellation seen here or right after the request returns what was gathered so far,
        // without the final sort.
        if (cancel.isCancelled())
            co_return files;
        RequestOptions options;
        options.headers = headers;
        options.cancel = cancel;
        options.query.addQueryItem(QStringLiteral("tmdb_id"), QString::number(tmdbId));
        if (season)
            options.query.addQueryItem(QStringLiteral("season_number"), QString::number(*season));
        if (episode)
            options.query.addQueryItem(QStringLiteral("episode_number"), QString::number(*episode));
        if (forced)
            options.query.addQueryItem(QStringLiteral("forced"),
                                       *forced ? QStringLiteral("true") : QStringLiteral("false"));
        options.query.addQueryItem(QStringLiteral("order_by"), QStringLiteral("download_count"));
        options.query.addQueryItem(QStringLiteral("order_direction"), QStringLiteral("desc"));
        if (page > 1)
            options.query.addQueryItem(QStringLiteral("page"), QString::number(page));
        const QString path = QStringLiteral("/subtitles");
        const HttpResponse response = co_await m_http->get(path, std::move(options));
        if (cancel.isCancelled())
            co_return files;
        const QJsonObject body = osBodyObject(response);
        // Taken from the first page only, so later answers cannot move the end of the loop. The
        // clamp turns 0 into 1 and 35 into 20; no total counts as 1.
        if (page == 1)
            pages = int(std::clamp<qint64>(os_json::integer(body, QStringLiteral("total_pages")).value_or(1),
                                           1, kMaxSearchPages));
        const QJsonValue data = body.value(QStringLiteral("data"));
        // An absent or null list counts as no results; any other non-array throws, which also
        // drops the pages already gathered.
        if (!data.isUndefined() && !data.isNull() && !data.isArray())
            throw OsFormatError(QStringLiteral("OpenSubtitles: \"data\" is not a list"));
        for (const QJsonValue& item : data.toArray()) {
            if (!item.isObject())
                throw OsFormatError(QStringLiteral("OpenSubtitles: a result is not an object"));
            const QJsonObject attributes =
                os_json::object(item.toObject(), QStringLiteral("attributes")).value_or(QJsonObject());
            const QJsonValue fileList = attributes.value(QStringLiteral("files"));
            if (!fileList.isUndefined() && !fileList.isNull() && !fileList.isArray())
                throw OsFormatError(QStringLiteral("OpenSubtitles: \"files\" is not a list"));
            for (const QJsonValue& file : fileList.toArray()) {
                // A file entry that is not an object is skipped, whereas a result that is not one
                // throws.
                if (file.isObject())
                    files.append(OsSubtitleFile::fromJson(file.toObject(), attributes));
            }
        }
    }
    // Sorts the merged list by the parsed counts instead of relying on the order asked of the
    // service. Equal counts keep their order of arrival: 5, 9, 5 becomes 9, 5, 5 with the first
    // five still ahead of the second.
    std::stable_sort(files.begin(), files.end(), [](const OsSubtitleFile& a, const OsSubtitleFile& b) {
        return a.downloadCount > b.downloadCount;
    });
    co_return files;
}

QCoro::Task<OsDownloadResult> OpenSubtitlesClient::requestDownload(qint64 fileId, CancelToken cancel) {
    ensureConfigured();
    RequestOptions options;
    options.headers = co_await authorization();
    options.cancel = cancel;
    const QString path = QStringLiteral("/download");
    const QJsonObject body{{QStringLiteral("file_id"), fileId}};
    const HttpResponse response = co_await m_http->post(path, body, std::move(options));
    co_return OsDownloadResult::fromJson(osBodyObject(response));
}

QCoro::Task<QByteArray> OpenSubtitlesClient::downloadFileBytes(QString link, CancelToken cancel) {
    const QUrl url(link);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        HttpRequest request = HttpRequest::make("GET", link);
        throw RequestError(RequestError::Kind::Other, request, std::nullopt,
                           QStringLiteral("the download link is not an http(s) address"));
    }
    HttpClientOptions options;
    options.connectTimeout = std::chrono::seconds(15);
    options.sendTimeout = std::chrono::seconds(30);
    options.receiveTimeout = std::chrono::seconds(60);
    options.clock = m_settings.clock;
    options.maxBodyBytes = kMaxFileBytes;
    // Its own client: the service's key and token never go to the file host.
    HttpClient fileClient(std::move(options));
    RequestOptions request;
    request.cancel = cancel;
    // The file is wanted as the bytes in response.body, not as parsed JSON.
    request.extra.insert(QLatin1String(HttpClient::kRawBody), true);
    const HttpResponse response =
        co_await fileClient.get(url.toString(QUrl::FullyEncoded), std::move(request));
    co_return response.body;
}

// Succeeds only on a 200 answer with a string token, which is stored before the user is returned.
// A 401 raised as a RequestError is unpacked into `response` and ends as a runtime_error with the
// service's message; a 503, or a failure without a status, is rethrown as it came.
QCoro::Task<OsUser> OpenSubtitlesClient::login(QString username, QString password) {
    ensureConfigured();
    HttpResponse response;
    const QString path = QStringLiteral("/login");
    const QJsonObject credentials{{QStringLiteral("username"), username},
                                  {QStringLiteral("password"), password}};
    try {
        response = co_await m_http->post(path, credentials);
    } catch (const RequestError& error) {
        // Refusals below 500 carry the service's own message.
        const std::optional<int> status = error.status();
        if (!status || *status >= 500 || !error.response())
            throw;
        response = *error.response();
    }
    if (response.status == 200) {
        const QJsonObject body = osBodyObject(response);
        const QJsonValue token = body.value(QStringLiteral("token"));
        if (!token.isString())
            throw osClientFailure(QStringLiteral("OpenSubtitles: no token in login response"));
        co_await m_storage->saveJwt(token.toString());
        co_await m_storage->saveUsername(username);
        co_return OsUser::fromJson(body);
    }
    // A status other than 200 ends in an exception even when the HTTP client itself did not throw.
    if (response.json.isObject()) {
        const QJsonValue message = response.json.toObject().value(QStringLiteral("message"));
        throw osClientFailure(QStringLiteral("OpenSubtitles: ") +
                      (message.isString() ? message.toString() : QStringLiteral("Unknown error")));
    }
    throw osClientFailure(QStringLiteral("OpenSubtitles: HTTP %1").arg(response.status));
}

QCoro::Task<void> OpenSubtitlesClient::logout() {
    // Read before the storage is cleared, since the remote logout needs the token.
    const auto headers = co_await authorization();
    if (!headers.isEmpty()) {
        // The remote logout is best effort: a failure is logged and the local data is cleared all
        // the same. ensureConfigured() sits inside the try so that a missing configuration does
        // not prevent the clearing either.
        try {
            ensureConfigured();
            RequestOptions options;
            options.headers = headers;
            const QString path = QStringLiteral("/logout");
            co_await m_http->deleteResource(path, std::move(options));
        } catch (const std::exception& error) {
            AppLogger::instance().warning(
                QLatin1String(kOsClientLogTag), QStringLiteral("logout failed: ") + QString::fromUtf8(error.what()));
        }
    }
    co_await m_storage->clear();
}

QCoro::Task<std::optional<OsUser>> OpenSubtitlesClient::fetchUser() {
    const auto headers = co_await authorization();
    // The token is checked before the configuration, so without an account this returns nothing
    // rather than throwing, even when no base URL is set.
    if (headers.isEmpty())
        co_return std::nullopt;
    ensureConfigured();
    RequestOptions options;
    options.headers = headers;
    const QString path = QStringLiteral("/infos/user");
    const HttpResponse response = co_await m_http->get(path, std::move(options));
    co_return OsUser::fromJson(osBodyObject(response));
}

// Afterwards ensureConfigured() throws, so service calls fail instead of using the released
// client; downloadFileBytes() makes its own and still works.
void OpenSubtitlesClient::dispose() {
    m_http.reset();
}

}  // namespace tavix
