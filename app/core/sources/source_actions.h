#pragma once

#include <QJsonObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/async/cancel_token.h"
#include "core/sources/source_sync_runner.h"
#include "core/sources/source_xtream_credentials.h"
#include "models/source.h"

namespace tavix {

class HttpClient;
class SourceSyncStream;

// What an update of a source sends.
struct SourceUpdate {
    QString name;
    QString url;
    bool isActive = true;
    // Sent as the empty text when none.
    std::optional<QString> xtreamHost;
    std::optional<QString> xtreamUsername;
    std::optional<QString> xtreamPassword;
    // Sent only when set.
    std::optional<qint64> autoSyncEveryDays;
    // Outer none: the guide address is left as stored. Inner none: the custom
    // guide address is removed (sent as the empty text).
    std::optional<std::optional<QString>> epgUrl;
};

// The operations on the sources of one profile. Request failures of the HTTP
// client reach the caller unchanged.
class SourceActions : public std::enable_shared_from_this<SourceActions> {
public:
    struct Dependencies {
        std::shared_ptr<HttpClient> api;
        QString profileId;
        std::shared_ptr<SourceSyncRunner> runner;
        // After a successful sync started here; none: nothing runs.
        std::function<QCoro::Task<void>(QString sourceId)> onSynced;
        // Crash reporting of unexpected sync failures; none: not reported.
        std::function<QCoro::Task<void>(std::exception_ptr error, QString hint)> captureException;
    };

    explicit SourceActions(Dependencies deps);

    const QString& profileId() const { return m_deps.profileId; }
    const Dependencies& dependencies() const { return m_deps; }

    // PUT the source; the reply's "source" object read as a Source (a reply
    // without one fails with a type error).
    QCoro::Task<Source> update(QString sourceId, SourceUpdate update);
    // Attaches a source of the account to this profile.
    QCoro::Task<void> link(QString sourceId);
    // Removes the source from this profile.
    QCoro::Task<void> unlink(QString sourceId);
    QCoro::Task<SourceXtreamCredentials> getXtreamCredentials(QString sourceId);

    // The sync of one source with its progress; starts when listened to.
    std::shared_ptr<SourceSyncStream> syncWithProgress(QString sourceId,
                                                       std::optional<CancelToken> cancel = std::nullopt);

    // The body sent by update(), for the given values.
    static QJsonObject updateBody(const SourceUpdate& update);
    // Failures that are part of normal operation (provider refusals, dropped
    // connections, gateway statuses) and are not sent to crash reporting.
    static bool isTransientSyncError(const std::exception_ptr& error);
    // Whether the error ended a sync because it was cancelled.
    static bool isCancellation(const std::exception_ptr& error);
    // The error's text form, redacted.
    static QString errorText(const std::exception_ptr& error);

private:
    QString sourcePath(const QString& sourceId) const;

    Dependencies m_deps;
};

}  // namespace tavix
