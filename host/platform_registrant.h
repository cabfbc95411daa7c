#pragma once

class QQuickWindow;

namespace tavix::host {

// Registers every platform service the app code uses, in a fixed order.
void registerPlatformServices();

// Starts what need not be ready for the first frame (the network state
// backend, the keychain, the window icon) once `window` has swapped its first
// frame; at once without a window.
void startAfterFirstFrame(QQuickWindow* window);

}  // namespace tavix::host
