#pragma once

#include <QJsonValue>
#include <QString>
#include <exception>

namespace tavix {

// Small text helpers shared by the sync engine, its enrichment and the
// coordinator. Every text they return is redacted.

// "1023B", "1.0KB", "12.5MB"; with a positive total, "received/total".
QString formatSyncBytes(qint64 received, qint64 total);

// The text form of any error that ends a sync step.
QString syncErrorText(const std::exception_ptr& error);

// True for the HTTP client's cancelled requests and for cancel checkpoints.
bool isSyncCancel(const std::exception_ptr& error);

// " (status=S, body=B)"-style parts of an HTTP-client error, when it is one:
// the message, the status text ("null" without one) and the reply body.
struct HttpFailureParts {
    QString message;
    QString status;
    QString body;
};
bool httpFailureParts(const std::exception_ptr& error, HttpFailureParts& parts);

// "list", "map", "string", "number", "bool", "null" or "text" (a body that
// did not arrive as JSON).
QString jsonKindName(const QJsonValue& value, bool wasJson);

// Writes one "[tag] text" console line.
void syncDiag(const char* tag, const QString& text);

}  // namespace tavix
