#pragma once

namespace tavix::host {

// Registers every platform service the app code uses, in a fixed order.
void registerPlatformServices();

}  // namespace tavix::host
