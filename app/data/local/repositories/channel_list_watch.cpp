/*
 * Runs a list query again whenever the channel table changes and hands the rows to a listener.
 * Change signals and the first start both go through one gate, which either starts a run or marks
 * the running one to repeat. Signals before a listener is set are ignored.
 */
#include "data/local/repositories/channel_list_watch.h"

#include "base/async/spawn.h"
#include "data/local/app_database.h"

namespace tavix {

ChannelListWatch::ChannelListWatch(AppDatabase* database, Query query) : m_query(std::move(query)) {
    if (database) {
        connect(database, &AppDatabase::tablesUpdated, this, [this](const QStringList& tables) {
            if (tables.contains(QStringLiteral("local_channels")) && m_listener)
                schedule();
        });
    }
}

ChannelListWatch::~ChannelListWatch() {
    *m_alive = false;
}

void ChannelListWatch::listen(Listener listener, ErrorListener onError) {
    m_listener = std::move(listener);
    m_onError = std::move(onError);
    schedule();
}

void ChannelListWatch::schedule() {
    // One run at a time keeps the results in order; changes during a run
    // collapse into one more run.
    if (m_running) {
        m_pending = true;
        return;
    }
    spawn(run(), "ChannelListWatch");
}

QCoro::Task<void> ChannelListWatch::run() {
    // This copy of the flag outlives the watch, so it can still be read after a wait during which
    // the watch was destroyed.
    const std::shared_ptr<bool> alive = m_alive;
    m_running = true;
    do {
        m_pending = false;
        // Copied into the coroutine so that the callable survives the watch while its query is in
        // flight.
        const Query query = m_query;
        std::vector<LocalChannel> rows;
        std::exception_ptr error;
        try {
            auto task = query();
            rows = co_await task;
        } catch (...) {
            error = std::current_exception();
        }
        if (!*alive)
            co_return;
        if (error) {
            if (m_onError)
                m_onError(error);
        } else if (m_listener) {
            m_listener(rows);
        }
        // A listener may end the watch.
        if (!*alive)
            co_return;
    } while (m_pending);
    // Nothing is awaited between the last check of m_pending and this line, so a change arriving
    // later finds no run and starts a new one.
    m_running = false;
}

}  // namespace tavix
