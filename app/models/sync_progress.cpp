/*
 * Renders a progress event as one line of text, adding counts and message only when present.
 */
#include "models/sync_progress.h"

namespace tavix {

namespace {
QString countText(const std::optional<qint64>& n) {
    return n ? QString::number(*n) : QStringLiteral("null");
}
}  // namespace

QString SyncProgressEvent::toString() const {
    QString text = QStringLiteral("SyncProgressEvent(src=") + sourceId + QStringLiteral(", phase=") +
                   syncPhaseName(phase) + QStringLiteral(", elapsed=") + QString::number(elapsed.count()) +
                   QStringLiteral("ms");
    // The processed count decides: 5 with no total prints ", 5/null", while a total without a
    // processed count is left out.
    if (processed) {
        text += QStringLiteral(", ") + countText(processed) + QLatin1Char('/') + countText(total);
    }
    if (message) {
        text += QStringLiteral(", ") + *message;
    }
    return text + QLatin1Char(')');
}

}  // namespace tavix
