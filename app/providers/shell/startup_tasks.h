#pragma once

#include <qcoro/qcorotask.h>

namespace tavix {

class ProviderContainer;

// What must be ready before the first page is chosen, started together and
// all awaited: the platform probe (only to fill its cache), the start-up
// snapshot the router's first decision reads, and the HTTP response cache.
// All three are local; nothing here goes to the network. Each absorbs its own
// expected failures.
QCoro::Task<void> runStartupTasks(ProviderContainer& container);

}  // namespace tavix
