#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/async/cancel_token.h"
#include "base/state/state_notifier.h"
#include "core/search/search_state.h"

namespace tavix {

class Clock;
class HttpClient;
class LocalChannelRepository;
class LocalEpgRepository;

// What a search reads, each at the moment a leg needs it.
struct SearchReaders {
    std::shared_ptr<HttpClient> client;
    std::shared_ptr<LocalChannelRepository> channels;
    std::shared_ptr<LocalEpgRepository> epg;
    std::shared_ptr<Clock> clock;
    // The current profile's id; waits for the profile.
    std::function<QCoro::Task<QString>()> profileId;
    // The current profile's sources as known now (never waits for a load).
    std::function<QCoro::Task<QStringList>()> sourceIds;
    // The kids age of a kids profile, as known now.
    std::function<std::optional<qint64>()> kidsAge;
    // Local ids of channels in hidden categories.
    std::function<QCoro::Task<QSet<QString>>()> hiddenChannelIds;
};

// The search page's holder: each search runs a local leg over the device's
// catalogue and a server leg over the backend side by side and publishes the
// merge whenever one of them finishes. Searches are numbered; a leg of an
// older search changes nothing. The Cast filter asks the backend for actors
// only; the Live filter asks the backend nothing.
class SearchNotifier : public StateNotifier<SearchState> {
    Q_OBJECT
public:
    explicit SearchNotifier(SearchReaders readers);
    ~SearchNotifier() override;

    // Completes when the search's server leg has finished; the local leg runs
    // on by itself.
    QCoro::Task<void> search(QString query);
    // Also repeats the search when the filter is the current one.
    QCoro::Task<void> setTypeFilter(std::optional<QString> filter);
    void clear();

    // Queries shorter than this (trimmed) search nothing.
    // Every leg of the current search has finished (or it has none).
    bool legsDone() const { return m_localDone && (!m_serverWanted || m_serverDone); }

    static constexpr int kMinimumQueryLength = 2;
    static constexpr int kServerLimit = 50;

private:
    QCoro::Task<void> runLocal(QString query, QString text, quint64 number, std::optional<QString> kind,
                               CancelToken cancel);
    QCoro::Task<QList<Channel>> localResults(QString text, std::optional<QString> kind, CancelToken cancel);
    QCoro::Task<void> runServer(QString query, QString text, quint64 number, std::optional<QString> filter);
    QCoro::Task<QList<Channel>> serverResultsAllowed(QList<Channel> results);
    QCoro::Task<void> runServerActors(QString query, QString text, quint64 number);
    void recompute(const QString& query, quint64 number);
    // Aborts the running server or actor request, if any.
    void cancelRunning();
    bool isCurrent(quint64 number) const { return number == m_number; }

    SearchReaders m_readers;
    std::optional<CancelToken> m_running;
    // The local leg of the current search: a newer one stops its reads.
    std::optional<CancelToken> m_localRunning;
    quint64 m_number = 0;
    QList<Channel> m_local;
    QList<Channel> m_server;
    bool m_localDone = true;
    bool m_serverDone = true;
    bool m_serverWanted = false;
    bool m_serverFailed = false;
    // Cleared on destruction: legs finishing later touch nothing.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace tavix
