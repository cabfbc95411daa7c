/*
 * Computes opacity and blends in floating point, brings the results back to 8-bit channels through
 * one rounding and clamping helper, and formats colours as text.
 */
#include "core/theme/theme_color.h"

#include <algorithm>
#include <cmath>

namespace tavix {

namespace {
// Clamping comes before the narrowing cast, so a blend that overshoots 0..1 stops at 0 or 255
// instead of wrapping.
quint8 channel(double value) {
    return static_cast<quint8>(std::clamp(std::lround(value), 0L, 255L));
}
}  // namespace

ThemeColor ThemeColor::withOpacity(double opacity) const {
    ThemeColor result = *this;
    // Replaces the current alpha rather than scaling it: 0.4 gives 102 whatever it was.
    result.alpha = channel(std::clamp(opacity, 0.0, 1.0) * 255.0);
    return result;
}

ThemeColor ThemeColor::lerp(const ThemeColor& other, double t) const {
    const auto mix = [t](quint8 a, quint8 b) { return channel(a + (double(b) - double(a)) * t); };
    return {mix(red, other.red), mix(green, other.green), mix(blue, other.blue), mix(alpha, other.alpha)};
}

QString ThemeColor::name() const {
    // Padding to eight digits keeps the leading zeros of a low alpha.
    return QStringLiteral("#%1").arg(argb(), 8, 16, QLatin1Char('0')).toUpper();
}

}  // namespace tavix
