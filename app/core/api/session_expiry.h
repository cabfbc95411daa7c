#pragma once

#include <functional>

namespace tavix {

// The slot through which the account state learns that the backend refused to
// renew the session. Empty at start; the account state sets its sign-out.
class SessionExpiry {
public:
    void setHandler(std::function<void()> handler) { m_handler = std::move(handler); }
    bool hasHandler() const { return static_cast<bool>(m_handler); }
    // Runs the handler as a separate task on the event loop, after the current one.
    void schedule() const;

private:
    std::function<void()> m_handler;
};

}  // namespace tavix
