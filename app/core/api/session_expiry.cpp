/*
 * Hands the stored handler to the application object's event loop; without a handler or an
 * application nothing is queued.
 */
#include "core/api/session_expiry.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace tavix {

void SessionExpiry::schedule() const {
    if (!m_handler || !QCoreApplication::instance())
        return;
    QMetaObject::invokeMethod(QCoreApplication::instance(), m_handler, Qt::QueuedConnection);
}

}  // namespace tavix
