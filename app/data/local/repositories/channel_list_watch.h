#pragma once

#include <QObject>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include <qcoro/qcorotask.h>

#include "data/local/tables/local_channel.h"

namespace tavix {

class AppDatabase;

// A reactive list query: runs once when started and again after every change
// of `local_channels` that the database reports, handing each result to the
// listener in order. Destroying the watch ends it; a run still in flight is
// then dropped. A failing run goes to the error listener; the watch stays
// subscribed and tries again on the next change.
class ChannelListWatch : public QObject {
    Q_OBJECT
public:
    using Query = std::function<QCoro::Task<std::vector<LocalChannel>>()>;
    using Listener = std::function<void(const std::vector<LocalChannel>&)>;
    using ErrorListener = std::function<void(std::exception_ptr)>;

    // `database` null: the query never touches it (an empty source list) and
    // the watch emits one result only.
    ChannelListWatch(AppDatabase* database, Query query);
    ~ChannelListWatch() override;

    // Subscribes and runs the first query.
    void listen(Listener listener, ErrorListener onError = {});

private:
    void schedule();
    QCoro::Task<void> run();

    Query m_query;
    Listener m_listener;
    ErrorListener m_onError;
    bool m_running = false;
    bool m_pending = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace tavix
