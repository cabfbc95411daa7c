#include "base/logging/console_log.h"

#include <QMutex>
#include <atomic>
#include <cstdio>

#include "base/logging/redaction.h"

namespace tavix {

namespace {

std::atomic<QtMessageHandler> g_nextHandler{nullptr};

void redactingHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QString redacted = redactSecrets(message);
    if (const QtMessageHandler next = g_nextHandler.load()) {
        next(type, context, redacted);
        return;
    }
    // Only in the instant between installing this handler and learning the
    // previous one; the line is still printed, never lost.
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, redacted)));
}

QDebug labelled(QDebug stream, const char* tag) {
    stream.noquote() << (QByteArray("[") + tag + ']').constData();
    return stream;
}

}  // namespace

QDebug diag(const char* tag) {
    return labelled(QMessageLogger().debug(), tag);
}

QDebug diagWarning(const char* tag) {
    return labelled(QMessageLogger().warning(), tag);
}

QDebug diagCritical(const char* tag) {
    return labelled(QMessageLogger().critical(), tag);
}

void installConsoleRedaction() {
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    const QtMessageHandler previous = qInstallMessageHandler(&redactingHandler);
    // Installed already: forwarding to ourselves would loop, keep the old target.
    if (previous != &redactingHandler) {
        g_nextHandler.store(previous);
    }
}

}  // namespace tavix
