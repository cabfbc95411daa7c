/*
 * Turns sizes, JSON values and captured exceptions into short texts for sync logs and outcomes.
 * The error helpers rethrow an exception_ptr to find its type, so they also work after the catch
 * block that saved it has ended. syncDiag redacts its whole line, so its callers need not do so
 * first.
 */
#include "core/sync/sync_diagnostics.h"

#include "base/async/cancel_token.h"
#include "base/logging/console_log.h"
#include "base/logging/redaction.h"
#include "core/api/api_error.h"
#include "core/api/request_error.h"
#include "models/sync_failure.h"

namespace tavix {

namespace {

// Units change at 1024 and 1048576 bytes, and MB is the largest: 1536 gives "1.5KB", 1048575
// rounds to "1024.0KB" and 2147483648 gives "2048.0MB".
QString oneUnit(qint64 bytes) {
    if (bytes < 1024)
        return QString::number(bytes) + QLatin1Char('B');
    if (bytes < 1048576)
        return QString::number(double(bytes) / 1024.0, 'f', 1) + QStringLiteral("KB");
    return QString::number(double(bytes) / 1048576.0, 'f', 1) + QStringLiteral("MB");
}

}  // namespace

QString formatSyncBytes(qint64 received, qint64 total) {
    // A total of zero or less counts as unknown. Each side picks its own unit, so 512 of 2097152
    // reads "512B/2.0MB".
    if (total <= 0)
        return oneUnit(received);
    return oneUnit(received) + QLatin1Char('/') + oneUnit(total);
}

QString syncErrorText(const std::exception_ptr& error) {
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const SyncFailure& failure) {
        return failure.toString();
    } catch (const RequestError& failure) {
        return redactSecrets(failure.toString());
    } catch (const ApiError& failure) {
        return redactSecrets(failure.toString());
    } catch (const std::exception& failure) {
        return redactSecrets(QString::fromUtf8(failure.what()));
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

bool isSyncCancel(const std::exception_ptr& error) {
    return isCancelledRequest(error);
}

bool httpFailureParts(const std::exception_ptr& error, HttpFailureParts& parts) {
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const RequestError& failure) {
        parts.message = redactSecrets(failure.message());
        parts.status = failure.status() ? QString::number(*failure.status()) : QStringLiteral("null");
        // Cut to 500 bytes before decoding, so a multi-byte character at the cut may turn into a
        // replacement character.
        parts.body = failure.response() ? redactSecrets(QString::fromUtf8(failure.response()->body.left(500)))
                                        : QStringLiteral("null");
        return true;
    } catch (...) {
        // parts keeps its old contents here, so callers must check the return value first.
        return false;
    }
}

QString jsonKindName(const QJsonValue& value, bool wasJson) {
    if (!wasJson)
        return QStringLiteral("text");
    switch (value.type()) {
        case QJsonValue::Array:
            return QStringLiteral("list");
        case QJsonValue::Object:
            return QStringLiteral("map");
        case QJsonValue::String:
            return QStringLiteral("string");
        case QJsonValue::Double:
            return QStringLiteral("number");
        case QJsonValue::Bool:
            return QStringLiteral("bool");
        // Takes in Undefined, the value of a missing key, as well as Null.
        default:
            return QStringLiteral("null");
    }
}

void syncDiag(const char* tag, const QString& text) {
    diag(tag).noquote() << redactSecrets(text);
}

}  // namespace tavix
