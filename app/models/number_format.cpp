#include "models/number_format.h"

#include <array>
#include <charconv>
#include <cmath>

namespace tavix {

namespace {

QString nonFinite(double value) {
    if (std::isnan(value)) {
        return QStringLiteral("NaN");
    }
    return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
}

}  // namespace

QString shortestDecimal(double value) {
    if (!std::isfinite(value)) {
        return nonFinite(value);
    }
    // Fixed notation of a double needs at most ~330 characters (1e308 or 5e-324).
    std::array<char, 400> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
    if (!text.contains(QLatin1Char('.'))) {
        text += QStringLiteral(".0");
    }
    return text;
}

QString formatOneDecimal(double value, const QString& languageCode) {
    if (!std::isfinite(value)) {
        return nonFinite(value);
    }
    // A double lies exactly halfway between two tenths only when four times it is
    // an odd integer (x.25, x.75). Fixed-precision output would round such a half
    // to the even neighbour, so it is rounded away from zero here; ten times such a
    // value is exact, so std::round sees the true half.
    const double quadruple = value * 4.0;
    double rounded = value;
    if (std::trunc(quadruple) == quadruple && std::fmod(quadruple, 2.0) != 0.0 && std::fabs(value) < 1e15) {
        rounded = std::round(value * 10.0) / 10.0;
    }
    std::array<char, 400> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), rounded, std::chars_format::fixed, 1);
    QString text = QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
    if (languageCode == u"fr") {
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    return text;
}

}  // namespace tavix
