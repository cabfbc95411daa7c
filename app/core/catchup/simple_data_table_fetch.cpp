/*
 * Asks the panel's player_api.php for the archive table of one stream and hands the raw answer to
 * PanelListing, which reads the programmes for the window. The client is built for this one
 * request. A failed request is logged and gives the same empty list as a stream without
 * programmes, so the caller cannot tell the two apart.
 */
#include "core/catchup/simple_data_table_fetch.h"

#include <QUrlQuery>
#include <exception>

#include "base/logging/console_log.h"
#include "base/logging/redaction.h"
#include "core/api/http_client.h"
#include "core/api/query_values.h"
#include "core/catchup/panel_listing.h"
#include "core/xtream/xtream_url_builder.h"

namespace tavix {

// The parameters are taken by value because a coroutine keeps them in its own frame: references
// could dangle once the caller's objects are gone while the request is still waiting.
QCoro::Task<std::vector<PastProgramme>> SimpleDataTableFetch::fetch(XtreamPanelCredentials account,
                                                                    qint64 streamId, QDateTime windowStart,
                                                                    QDateTime now,
                                                                    std::shared_ptr<Clock> clock) {
    HttpClientOptions options;
    options.connectTimeout = kConnectTimeout;
    options.sendTimeout = kSendTimeout;
    options.receiveTimeout = kReceiveTimeout;
    options.maxBodyBytes = kMaxBodyBytes;
    options.clock = std::move(clock);
    // Held by the coroutine's frame, so the client lives until the answer has come.
    auto client = std::make_shared<HttpClient>(options);

    RequestOptions request;
    // Encoded in full: "&", "#" or "+" in the account cannot add a parameter,
    // end the query or turn into a blank.
    addQueryValue(request.query, QStringLiteral("username"), account.xtreamUsername);
    addQueryValue(request.query, QStringLiteral("password"), account.xtreamPassword);
    addQueryValue(request.query, QStringLiteral("action"), QStringLiteral("get_simple_data_table"));
    addQueryValue(request.query, QStringLiteral("stream_id"), QString::number(streamId));
    // The body is asked for as it came, since PanelListing::read() takes the bytes and does the
    // parsing itself.
    request.extra.insert(QLatin1String(HttpClient::kRawBody), true);
    const QString address =
        XtreamUrlBuilder::normaliseHost(account.xtreamHost) + QStringLiteral("/player_api.php");

    QByteArray body;
    try {
        auto answer = client->get(address, request);
        const HttpResponse response = co_await answer;
        body = response.body;
    } catch (const RequestError& e) {
        // The error's message is built from the address without its query.
        diag("catchup").noquote() << redactSecrets(QStringLiteral("get_simple_data_table failed: ") +
                                                   e.message());
        co_return std::vector<PastProgramme>();
    } catch (const std::exception& e) {
        // This text can come from any library below, so it passes the redaction as well before it
        // reaches the console.
        diag("catchup").noquote() << redactSecrets(QStringLiteral("get_simple_data_table error: ") +
                                                   QString::fromUtf8(e.what()));
        co_return std::vector<PastProgramme>();
    }
    // An answer that is not a listing gives no value here and ends as the empty list.
    co_return PanelListing::read(body, windowStart, now).value_or(std::vector<PastProgramme>());
}

}  // namespace tavix
