/*
 * Collects context for error reports and posts each error as a JSON event. start() parses the
 * endpoint and creates the HTTP client; until that succeeds, capture() stops after writing to the
 * app log. Otherwise capture() builds an event from the error and the current user and
 * breadcrumbs, puts it through the drop rule and sends it with the key in a header. Breadcrumbs
 * are redacted when added, the error's texts when the event is built.
 */
#include "crash_report_client.h"

#include <cxxabi.h>
#include <QJsonArray>
#include <QThread>
#include <QUuid>
#include <cstdlib>
#include <typeinfo>

#include "base/logging/app_logger.h"
#include "base/logging/console_log.h"
#include "base/logging/redaction.h"
#include "core/api/http_client.h"

namespace tavix {

namespace {
// Gives a readable C++ type name, or the raw one when demangling fails. The demangler allocates
// its result with malloc, so the caller has to release it with free; a null result is fine there.
QString typeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    const QString name =
        status == 0 && demangled ? QString::fromLatin1(demangled) : QString::fromLatin1(type.name());
    std::free(demangled);
    return name;
}

QString isoUtc(const QDateTime& time) {
    return time.toUTC().toString(Qt::ISODateWithMs);
}
}  // namespace

// An exception_ptr can't be inspected directly, so the error is rethrown and caught again.
// Catching by reference keeps the dynamic type, so a derived exception is reported under its own
// name. A null pointer or a thrown object not derived from std::exception gives "unknown" with an
// empty value.
CapturedError CapturedError::fromException(std::exception_ptr error, QString stackTrace) {
    CapturedError captured;
    captured.stackTrace = std::move(stackTrace);
    if (!error) {
        captured.type = QStringLiteral("unknown");
        return captured;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        captured.type = typeName(typeid(e));
        captured.value = QString::fromUtf8(e.what());
    } catch (...) {
        captured.type = QStringLiteral("unknown");
    }
    return captured;
}

CrashReportClient::CrashReportClient(AppLogger& logger, std::shared_ptr<Clock> clock)
    : m_logger(logger), m_clock(std::move(clock)) {}

CrashReportClient::~CrashReportClient() = default;

void CrashReportClient::start(const QString& endpoint) {
    // Once the HTTP client exists, further calls change nothing. After an empty or invalid setting
    // it is still null, so a later call can try again.
    if (m_http || endpoint.trimmed().isEmpty())
        return;
    m_dsn = CrashReportDsn::parse(endpoint);
    if (!m_dsn) {
        // Named, never shown: the setting holds a key.
        diag("telemetry") << "crash reports stay local: TAVIX_CRASH_DSN is not a valid endpoint";
        return;
    }
    HttpClientOptions options;
    options.clock = m_clock;
    options.connectTimeout = std::chrono::seconds(10);
    options.receiveTimeout = std::chrono::seconds(10);
    m_http = std::make_shared<HttpClient>(std::move(options));
}

void CrashReportClient::setUser(std::optional<QString> id) {
    m_userId = std::move(id);
}

void CrashReportClient::addBreadcrumb(const QString& category, const QString& message,
                                      const QVariantMap& data) {
    QJsonObject crumb{
        {QStringLiteral("timestamp"), isoUtc(m_clock->now())},
        {QStringLiteral("category"), redactSecrets(category)},
        {QStringLiteral("message"), redactSecrets(message)},
        {QStringLiteral("level"), QStringLiteral("info")},
    };
    // Redacted before being stored, because buildEvent() copies breadcrumbs into the event as they
    // are.
    if (!data.isEmpty())
        crumb.insert(QStringLiteral("data"), QJsonObject::fromVariantMap(redactSecrets(data)));
    m_breadcrumbs.push_back(std::move(crumb));
    // The oldest entries go first: adding the 101st breadcrumb removes the 1st.
    while (m_breadcrumbs.size() > static_cast<size_t>(kMaxBreadcrumbs))
        m_breadcrumbs.pop_front();
}

QList<QJsonObject> CrashReportClient::breadcrumbs() const {
    return QList<QJsonObject>(m_breadcrumbs.begin(), m_breadcrumbs.end());
}

// Each call makes a fresh event id and timestamp, so building twice for one error gives two
// distinct events. The user, note and stack trace are left out entirely when absent, while the
// breadcrumb list is present even if empty.
QJsonObject CrashReportClient::buildEvent(const CapturedError& error,
                                          const std::optional<QString>& hint) const {
    QJsonObject exception{
        {QStringLiteral("type"), redactSecrets(error.type)},
        {QStringLiteral("value"), redactSecrets(error.value)},
    };
    QJsonObject event{
        {QStringLiteral("event_id"), QUuid::createUuid().toString(QUuid::Id128)},
        {QStringLiteral("timestamp"), isoUtc(m_clock->now())},
        {QStringLiteral("platform"), QStringLiteral("native")},
        {QStringLiteral("level"), QStringLiteral("error")},
        {QStringLiteral("environment"), QString::fromLatin1(kEnvironment)},
        {QStringLiteral("release"), QString::fromLatin1(kRelease)},
        {QStringLiteral("exception"), QJsonObject{{QStringLiteral("values"), QJsonArray{exception}}}},
    };
    QJsonArray crumbs;
    for (const QJsonObject& crumb : m_breadcrumbs)
        crumbs.append(crumb);
    event.insert(QStringLiteral("breadcrumbs"), QJsonObject{{QStringLiteral("values"), crumbs}});
    if (m_userId)
        event.insert(QStringLiteral("user"), QJsonObject{{QStringLiteral("id"), *m_userId}});
    QJsonObject extra;
    if (hint)
        extra.insert(QStringLiteral("note"), redactSecrets(*hint));
    if (!error.stackTrace.isEmpty())
        extra.insert(QStringLiteral("stack_trace"), redactSecrets(error.stackTrace));
    if (!extra.isEmpty())
        event.insert(QStringLiteral("extra"), extra);
    // The process's threads as far as they are known here: the capturing one.
    QThread* current = QThread::currentThread();
    // The id is the address of the QThread object written as a decimal number, so it tells threads
    // apart only within one run of the process.
    event.insert(
        QStringLiteral("threads"),
        QJsonObject{{QStringLiteral("values"),
                     QJsonArray{QJsonObject{
                         {QStringLiteral("id"), QString::number(reinterpret_cast<quintptr>(current))},
                         {QStringLiteral("name"), current->objectName()},
                         {QStringLiteral("current"), true},
                     }}}});
    return event;
}

// Matches fragments of the first exception's text, case-sensitively, so surrounding words don't
// matter. The text comes from the finished event and has therefore already been redacted when
// capture() calls this.
bool CrashReportClient::shouldSend(const QJsonObject& event) {
    const QJsonArray exceptions =
        event.value(QStringLiteral("exception")).toObject().value(QStringLiteral("values")).toArray();
    if (exceptions.isEmpty())
        return true;
    const QString text = exceptions.first().toObject().value(QStringLiteral("value")).toString();
    if (text.contains(QLatin1String("No profile available")) ||
        text.contains(QLatin1String("No profile selected")) ||
        text.contains(QLatin1String("Invalid SVG data")))
        return false;
    // Both fragments have to occur; a text with only one of them is still sent.
    if (text.contains(QLatin1String("RenderBox was not laid out")) &&
        text.contains(QLatin1String("RenderFractionalTranslation")))
        return false;
    return true;
}

QCoro::Task<void> CrashReportClient::capture(CapturedError error, std::optional<QString> hint) {
    // Logging comes before every check, so errors that are dropped or cannot be sent still reach
    // the app log.
    m_logger.error(QStringLiteral("app"), QStringLiteral("%1: %2").arg(error.type, error.value));
    if (!m_http || !m_dsn)
        co_return;
    // Built before the first wait, so breadcrumbs added while the report is being sent do not
    // enter it.
    const QJsonObject event = buildEvent(error, hint);
    if (!shouldSend(event))
        co_return;
    // This reference keeps the HTTP client alive until the send has ended.
    const std::shared_ptr<HttpClient> http = m_http;
    // The store URL carries no key, so the public key has to travel in this header.
    RequestOptions options;
    options.headers.append({QByteArrayLiteral("X-Sentry-Auth"),
                            QStringLiteral("Sentry sentry_version=7, sentry_client=tavix/%1, sentry_key=%2")
                                .arg(QString::fromLatin1(kRelease), m_dsn->publicKey())
                                .toLatin1()});
    // A failed send is only noted on the console. Passing it back to capture() would create a new
    // report for each failure while the service can't be reached.
    try {
        auto sending = http->post(m_dsn->storeUrl().toString(), event, options);
        co_await sending;
    } catch (const std::exception& e) {
        diag("telemetry") << "crash report not sent:" << redactSecrets(QString::fromUtf8(e.what()));
    } catch (...) {
        diag("telemetry") << "crash report not sent";
    }
}

}  // namespace tavix
