/*
 * Builds source records from JSON and plays the part of the sync engine, so that a test decides
 * when and how a sync ends. The runner's callback starts a coroutine that notes its arguments in a
 * shared record and then suspends on that record's event. The test takes the record from the call
 * list, stores a result or an error in it and fires the event, which lets the coroutine return or
 * throw. Cancelling the token ends the sync along the same path.
 */
#pragma once

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>

#include "base/async/cancel_token.h"
#include "core/sources/one_shot_event.h"
#include "core/sources/source_sync_runner.h"
#include "models/source.h"

namespace tavix::test {

// A source record with the required fields set; `fields` overrides any key.
inline Source makeSource(const QString& id, const QJsonObject& fields = {}) {
    QJsonObject json{
        {QStringLiteral("id"), id},
        {QStringLiteral("user_id"), QStringLiteral("user-1")},
        {QStringLiteral("name"), QStringLiteral("Name of ") + id},
        {QStringLiteral("url"), QStringLiteral("http://provider.invalid/") + id},
        {QStringLiteral("is_active"), true},
        {QStringLiteral("created_at"), QStringLiteral("2025-06-01T00:00:00Z")},
    };
    // Inserting an existing key replaces its value, so an is_active of false in fields wins over
    // the default true.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        json.insert(it.key(), it.value());
    return Source::fromJson(json);
}

inline QString iso(const QDateTime& time) {
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// Lets queued work (resumed waiters, replies) run.
inline void settle() {
    // Handling one event can queue another, so a chain of resumed coroutines may need several
    // passes. The fixed count ends the call even if work keeps arriving.
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// One engine sync the test finishes by hand.
struct PendingSync {
    QString sourceId;
    std::optional<CancelToken> cancel;
    QString profileId;
    std::optional<SyncResult> result;
    std::exception_ptr error;
    OneShotEvent finished;
    QObject context;
};

// A sync engine whose syncs end when the test says so; a cancelled token ends
// a sync with the engine's cancellation error, as the real engine does.
class ScriptedRunner {
public:
    // The callback captures this, so the ScriptedRunner must outlive any sync started through its
    // runner, even when others share the pointer.
    ScriptedRunner()
        : runner(std::make_shared<SourceSyncRunner>(
              [this](QString sourceId, std::optional<CancelToken> cancel, QString profileId) {
                  return start(std::move(sourceId), std::move(cancel), std::move(profileId));
              })) {}

    std::shared_ptr<SourceSyncRunner> runner;
    QList<std::shared_ptr<PendingSync>> calls;

    std::shared_ptr<PendingSync> last() const { return calls.isEmpty() ? nullptr : calls.last(); }

    void succeed(const std::shared_ptr<PendingSync>& sync, qint64 inserted = 0, qint64 updated = 0) {
        // A null record, which last() gives before the first call, fails the test but returns from
        // this helper only; the test body goes on.
        ASSERT_TRUE(sync) << "no sync to finish";
        SyncResult result;
        result.inserted = inserted;
        result.updated = updated;
        // The result has to be in place before the event fires, because the coroutine reads it
        // once it resumes.
        sync->result = result;
        sync->finished.fire();
    }
    void fail(const std::shared_ptr<PendingSync>& sync, std::exception_ptr error) {
        ASSERT_TRUE(sync) << "no sync to fail";
        sync->error = std::move(error);
        sync->finished.fire();
    }
    void progress(const QString& sourceId, SyncPhase phase, std::optional<qint64> processed = std::nullopt,
                  std::optional<qint64> total = std::nullopt) {
        SyncProgressEvent event;
        event.sourceId = sourceId;
        event.phase = phase;
        event.processed = processed;
        event.total = total;
        runner->publish(event);
    }

private:
    QCoro::Task<SyncResult> start(QString sourceId, std::optional<CancelToken> cancel, QString profileId) {
        auto sync = std::make_shared<PendingSync>();
        sync->sourceId = sourceId;
        sync->cancel = cancel;
        sync->profileId = profileId;
        calls.append(sync);
        if (cancel) {
            // The record holds the token, so a callback with a strong pointer to the record could
            // keep both alive in a circle.
            std::weak_ptr<PendingSync> weak = sync;
            cancel->onCancel(&sync->context, [weak] {
                if (auto pending = weak.lock()) {
                    // A sync that already has an outcome keeps it when the token is cancelled
                    // later.
                    if (!pending->result && !pending->error) {
                        pending->error = std::make_exception_ptr(CancelledError());
                        pending->finished.fire();
                    }
                }
            });
        }
        co_await sync->finished;
        // The error comes first because the result is still empty after a failure or a cancel.
        if (sync->error)
            std::rethrow_exception(sync->error);
        const SyncResult result = *sync->result;
        co_return result;
    }
};

}  // namespace tavix::test
