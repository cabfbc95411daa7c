#pragma once

#include <QMutex>
#include <QObject>
#include <functional>

namespace tavix {

// Lets the reader of a download hold the transfer back while it is behind,
// without ever blocking the client's thread: while acceptsMore() answers
// false the client reads no more of the body (Qt's bounded buffer fills and
// the rest waits in the socket), and the reader calls resume(), from any
// thread, once it takes pieces again.
class DownloadPacing {
public:
    explicit DownloadPacing(std::function<bool()> acceptsMore) : m_acceptsMore(std::move(acceptsMore)) {}

    // Asked by the client before each piece, on its thread.
    bool acceptsMore() const { return m_acceptsMore(); }
    // The reader has room again: the client reads on (on its own thread).
    void resume();

    // The client: what resume() runs, in `context`'s thread, while the
    // transfer lasts; detach() before `context` goes.
    void attach(QObject* context, std::function<void()> readOn);
    void detach();

private:
    std::function<bool()> m_acceptsMore;
    QMutex m_mutex;
    QObject* m_context = nullptr;
    std::function<void()> m_readOn;
};

}  // namespace tavix
