#pragma once

#include <QObject>
#include <functional>

namespace tavix {

// Asks a paged view's holder for its next page once the view is done with
// what it is doing. The view asks from inside its own notifications (a scroll,
// or the layout of the list the last change brought); a page read at once
// would change the view's model inside that change, and QML drops such a
// nested update of a binding, leaving the view on the old list for good. Asks
// made before the deferred one runs count once.
class DeferredPageRequest {
public:
    // `context` owns this request; a request still waiting goes with it.
    explicit DeferredPageRequest(QObject* context) : m_context(context) {}

    void request(std::function<void()> load);

private:
    QObject* m_context;
    bool m_queued = false;
};

}  // namespace tavix
