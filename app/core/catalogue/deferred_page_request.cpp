/*
 * Posts a load to the context's event loop and ignores further requests until that load starts.
 */
#include "core/catalogue/deferred_page_request.h"

#include <QMetaObject>

namespace tavix {

void DeferredPageRequest::request(std::function<void()> load) {
    if (m_queued)
        return;
    m_queued = true;
    QMetaObject::invokeMethod(
        m_context,
        [this, load = std::move(load)] {
            // Reset before load() runs, so a request made from inside it is queued anew and not
            // lost.
            m_queued = false;
            load();
        },
        Qt::QueuedConnection);
}

}  // namespace tavix
