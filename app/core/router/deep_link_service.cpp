/*
 * Its start-up step finishes at once without using the router.
 */
#include "core/router/deep_link_service.h"

namespace tavix {

QCoro::Task<void> DeepLinkService::init() {
    co_return;
}

}  // namespace tavix
