#pragma once

#include <QStringList>

namespace tavix {

// Adds the two design families shipped in the app's resources (display and
// text family, weights 400 to 700) to the application's font database, so the
// theme finds them without any system install. Needs the GUI application
// object; call once before the first page is built. Answers the families that
// were added; a font file that cannot be read is reported on the console and
// leaves the theme on its fallback family.
QStringList loadBundledFonts();

// The app icon in the resources (the logo beside it is read by the sign-in
// lock-up as qrc:/tavix/brand/logo.svg).
inline constexpr auto kAppIconResource = ":/tavix/brand/app.tavix.Player.svg";

}  // namespace tavix
