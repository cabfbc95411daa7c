/*
 * Converts a subtitle style between its fields, its stored JSON text and the properties libmpv
 * takes. The fields hold names, not colours; the lookups turn them into values only when something
 * is rendered, so an unknown name survives loading and saving. encode() and decode() form the
 * storage path, with decode() checking the types before fromJson() fills the fields. toMpvProps()
 * builds on the same colour and font lookups that other renderers can call.
 */
#include "core/player/subtitle_style.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <array>
#include <utility>

namespace tavix {

namespace {

using Row = std::pair<QLatin1StringView, QLatin1StringView>;

constexpr std::array kTextColors{
    Row{QLatin1StringView("white"), QLatin1StringView("#FFFFFFFF")},
    Row{QLatin1StringView("yellow"), QLatin1StringView("#FFFFFF00")},
    Row{QLatin1StringView("green"), QLatin1StringView("#FF00FF00")},
    Row{QLatin1StringView("cyan"), QLatin1StringView("#FF00FFFF")},
    Row{QLatin1StringView("magenta"), QLatin1StringView("#FFFF00FF")},
    Row{QLatin1StringView("black"), QLatin1StringView("#FF000000")},
};

// "none" has to stay the first row: backgroundValue() takes the front row as its fallback.
constexpr std::array kBackgrounds{
    Row{QLatin1StringView("none"), QLatin1StringView("#00000000")},
    Row{QLatin1StringView("light"), QLatin1StringView("#80000000")},
    Row{QLatin1StringView("strong"), QLatin1StringView("#C0000000")},
    Row{QLatin1StringView("solid"), QLatin1StringView("#FF000000")},
};

// Compares names exactly, including case, and leaves the fallback for a miss to the caller.
template <std::size_t N>
std::optional<QString> lookUp(const std::array<Row, N>& table, const QString& name) {
    for (const auto& [key, value] : table) {
        if (name == key)
            return QString(value);
    }
    return std::nullopt;
}

// One JSON string literal, escaped as the JSON writer does it.
QString jsonString(const QString& text) {
    // The text is wrapped in a one-element array so that Qt does the escaping, and the brackets
    // are then cut off: ["white"] becomes "white", with its quotes kept.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// The keys whose type decode() checks. The scale is not among them, because fromJson() replaces a
// wrong one by itself.
const QStringList kTextKeys{QStringLiteral("textColor"), QStringLiteral("background"),
                            QStringLiteral("edgeType"), QStringLiteral("fontFamily")};

}  // namespace

// An unset change keeps the current field; an empty string counts as set and replaces it.
SubtitleStyle SubtitleStyle::copyWith(const Changes& changes) const {
    SubtitleStyle copy = *this;
    if (changes.scale)
        copy.scale = *changes.scale;
    if (changes.textColor)
        copy.textColor = *changes.textColor;
    if (changes.background)
        copy.background = *changes.background;
    if (changes.edgeType)
        copy.edgeType = *changes.edgeType;
    if (changes.fontFamily)
        copy.fontFamily = *changes.fontFamily;
    return copy;
}

QJsonObject SubtitleStyle::toJson() const {
    return QJsonObject{{QStringLiteral("scale"), scale},
                       {QStringLiteral("textColor"), textColor},
                       {QStringLiteral("background"), background},
                       {QStringLiteral("edgeType"), edgeType},
                       {QStringLiteral("fontFamily"), fontFamily}};
}

// All five values go into one arg() call, which fills the markers in a single pass. With chained
// calls, a font name containing "%2" would itself be taken for a marker.
QString SubtitleStyle::encode() const {
    // QJsonObject sorts its keys; the stored text keeps the field order.
    return QStringLiteral(R"({"scale":%1,"textColor":%2,"background":%3,"edgeType":%4,"fontFamily":%5})")
        .arg(formatDecimal(scale), jsonString(textColor), jsonString(background), jsonString(edgeType),
             jsonString(fontFamily));
}

// Each field falls back on its own: a missing or wrongly typed value leaves that field's default
// and does not affect the others. Names are not checked against the tables.
SubtitleStyle SubtitleStyle::fromJson(const QJsonObject& json) {
    SubtitleStyle style;
    const QJsonValue scaleValue = json.value(QStringLiteral("scale"));
    style.scale = scaleValue.isDouble() ? scaleValue.toDouble() : kDefaultScale;
    const auto text = [&json](const QString& key, const QString& fallback) {
        const QJsonValue value = json.value(key);
        return value.isString() ? value.toString() : fallback;
    };
    style.textColor = text(QStringLiteral("textColor"), style.textColor);
    style.background = text(QStringLiteral("background"), style.background);
    style.edgeType = text(QStringLiteral("edgeType"), style.edgeType);
    style.fontFamily = text(QStringLiteral("fontFamily"), style.fontFamily);
    return style;
}

// A text key that holds a number, boolean, array or object discards the whole record, so
// {"scale":1.5,"background":3} gives scale 1.0. A missing or null key only costs its own field,
// and so does a scale that is not a number.
SubtitleStyle SubtitleStyle::decode(const std::optional<QString>& text) {
    if (!text || text->isEmpty())
        return {};
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {};
    const QJsonObject json = document.object();
    for (const QString& key : kTextKeys) {
        const QJsonValue value = json.value(key);
        if (!value.isUndefined() && !value.isNull() && !value.isString())
            return {};
    }
    return fromJson(json);
}

QString SubtitleStyle::textColorValue() const {
    return lookUp(kTextColors, textColor).value_or(QStringLiteral("#FFFFFFFF"));
}

QString SubtitleStyle::backgroundValue() const {
    return lookUp(kBackgrounds, background).value_or(QString(kBackgrounds.front().second));
}

QString SubtitleStyle::outlineColor() const {
    const bool light = textColor == QLatin1String("white") || textColor == QLatin1String("yellow");
    return light ? QStringLiteral("#FF000000") : QStringLiteral("#FFFFFFFF");
}

std::optional<QString> SubtitleStyle::namedFontFamily() const {
    if (fontFamily == QLatin1String("sans-serif") || fontFamily == QLatin1String("serif") ||
        fontFamily == QLatin1String("monospace"))
        return fontFamily;
    return std::nullopt;
}

PropertyList SubtitleStyle::toMpvProps() const {
    // "force" makes mpv apply these settings to ASS subtitles as well, which otherwise bring their
    // own styling. The outline colour, like the outline size below, is set under both the
    // sub-outline and the older sub-border property name.
    PropertyList props{
        {QStringLiteral("sub-ass-override"), QStringLiteral("force")},
        {QStringLiteral("sub-scale"), formatDecimal(scale)},
        {QStringLiteral("sub-color"), textColorValue()},
        {QStringLiteral("sub-outline-color"), outlineColor()},
        {QStringLiteral("sub-border-color"), outlineColor()},
        {QStringLiteral("sub-back-color"), backgroundValue()},
    };
    struct Edge {
        const char* borderStyle;
        const char* outlineSize;
        const char* borderSize;
        const char* shadowOffset;
    };
    // Starts as the shadow edge, which therefore also serves edge types not named below. A painted
    // background is tested first and wins over the edge type, as in the overlay.
    Edge edge{"outline-and-shadow", "0", "0", "1"};
    if (paintsBackground())
        edge = {"opaque-box", "1.5", "1.5", "0"};
    else if (edgeType == QLatin1String("outline"))
        edge = {"outline-and-shadow", "3", "3", "0"};
    else if (edgeType == QLatin1String("none"))
        edge = {"outline-and-shadow", "0", "0", "0"};
    props.set(QStringLiteral("sub-border-style"), QString::fromLatin1(edge.borderStyle));
    props.set(QStringLiteral("sub-outline-size"), QString::fromLatin1(edge.outlineSize));
    props.set(QStringLiteral("sub-border-size"), QString::fromLatin1(edge.borderSize));
    props.set(QStringLiteral("sub-shadow-offset"), QString::fromLatin1(edge.shadowOffset));
    // For the default font the list has no sub-font entry at all, rather than an empty one.
    if (const auto font = namedFontFamily())
        props.set(QStringLiteral("sub-font"), *font);
    return props;
}

QString SubtitleStyle::formatDecimal(double value) {
    // The shortest form that reads back as the same double: 1.25 stays "1.25" and 1 becomes "1.0".
    // Text with an exponent, such as "1e-05", must not get a suffix, and the test for 'n' leaves
    // "nan" and "inf" alone.
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) &&
        !text.contains(QLatin1Char('n')))
        text += QStringLiteral(".0");
    return text;
}

}  // namespace tavix
