#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

#include "core/player/property_list.h"

namespace tavix {

// How subtitles look: size, colour, background box, edge and font. Stored as
// JSON text under "subtitle_style_v1" and applied both to the video view's
// overlay and to libmpv's own subtitle properties. Values outside the tables
// are kept as they are; every rendering maps them to its fallback.
class SubtitleStyle {
public:
    static constexpr double kDefaultScale = 1.0;

    double scale = kDefaultScale;
    QString textColor = QStringLiteral("white");
    QString background = QStringLiteral("none");
    QString edgeType = QStringLiteral("shadow");
    QString fontFamily = QStringLiteral("default");

    bool operator==(const SubtitleStyle&) const = default;

    struct Changes {
        std::optional<double> scale = std::nullopt;
        std::optional<QString> textColor = std::nullopt;
        std::optional<QString> background = std::nullopt;
        std::optional<QString> edgeType = std::nullopt;
        std::optional<QString> fontFamily = std::nullopt;
    };
    SubtitleStyle copyWith(const Changes& changes) const;

    QJsonObject toJson() const;
    // The JSON text with the keys in the order "scale", "textColor",
    // "background", "edgeType", "fontFamily".
    QString encode() const;
    static SubtitleStyle fromJson(const QJsonObject& json);
    // Never fails: unreadable text gives the default style.
    static SubtitleStyle decode(const std::optional<QString>& text);

    // "#AARRGGBB" of the text colour; white for a name outside the table.
    QString textColorValue() const;
    // "#AARRGGBB" of the background; the "none" colour for a name outside the table.
    QString backgroundValue() const;
    bool paintsBackground() const { return background != QLatin1String("none"); }
    // Black behind white and yellow text, white behind every other colour.
    QString outlineColor() const;
    // "sans-serif", "serif" or "monospace"; absent for "default" and anything else.
    std::optional<QString> namedFontFamily() const;

    PropertyList toMpvProps() const;

    // The number in its shortest exact decimal form with at least one decimal
    // digit ("1.0", "1.25"), as the engine and the stored JSON take it.
    static QString formatDecimal(double value);
};

}  // namespace tavix
