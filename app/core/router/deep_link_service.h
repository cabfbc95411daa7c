#pragma once

#include <QPointer>

#include <qcoro/qcorotask.h>

#include "core/router/router.h"

namespace tavix {

// The hook through which the system would hand the app its own links. This
// platform sends none: app-scheme addresses reach the app only through the
// router, whose first rule rewrites them.
class DeepLinkService {
public:
    explicit DeepLinkService(Router* router) : m_router(router) {}

    QCoro::Task<void> init();

private:
    QPointer<Router> m_router;
};

}  // namespace tavix
