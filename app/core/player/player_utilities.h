#pragma once

#include <qcoro/qcorotask.h>
#include <QString>

namespace tavix {

namespace NativePlayerLauncher {
// A downloaded file rather than a stream: a path starting with "/", or an
// address with the scheme file, content or asset (any letter case).
bool isLocalFile(const QString& address);
}  // namespace NativePlayerLauncher

namespace PlayerSystemControls {
// The desktop has no per-app screen brightness: completes at once.
QCoro::Task<> restoreBrightness();
}  // namespace PlayerSystemControls

namespace PlayerSideSliders {
// The side brightness and volume sliders exist only on touch devices.
inline constexpr bool shouldRender = false;
}  // namespace PlayerSideSliders

}  // namespace tavix
