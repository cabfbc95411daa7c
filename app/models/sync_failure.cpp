/*
 * Builds the error's readable text once, at construction, so that what() can return a pointer to
 * bytes the exception itself owns.
 */
#include "models/sync_failure.h"

#include "base/logging/redaction.h"

namespace tavix {

SyncFailure::SyncFailure(QString kind, QString message, std::optional<int> status,
                         std::optional<QString> detail)
    : m_kind(std::move(kind)),
      m_message(std::move(message)),
      m_status(status),
      m_detail(std::move(detail)),
      m_what(toString().toUtf8()) {}

// An empty detail is dropped like an absent one. Redaction runs last, over the joined text, so it
// covers message and detail alike.
QString SyncFailure::toString() const {
    QString text = QStringLiteral("SyncFailure(") + m_kind;
    if (m_status) {
        text += QStringLiteral(", HTTP ") + QString::number(*m_status);
    }
    text += QStringLiteral("): ") + m_message;
    if (m_detail && !m_detail->isEmpty()) {
        text += QStringLiteral(" — ") + *m_detail;
    }
    return redactSecrets(text);
}

}  // namespace tavix
