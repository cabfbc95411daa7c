/*
 * Pins down how a subtitle style becomes stored text, an ordered list of mpv properties and a
 * drawn overlay. The tests set fields on a SubtitleStyle, then compare encode(), toMpvProps() and
 * SubtitleOverlayStyle::from() with literal results. Decoding keeps an unknown colour name as it
 * is; the fallback to a known value happens later, when properties or overlay are derived. In both
 * outputs a painted background takes precedence over the chosen edge.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "core/player/subtitle_overlay_style.h"
#include "core/player/subtitle_style.h"

namespace tavix {
namespace {

using Props = QList<PropertyList::Entry>;

// Lets the expected lists be written as plain literals. The lists are compared position by
// position, so a reordered property fails a test.
PropertyList::Entry p(const char* name, const char* value) {
    return {QString::fromLatin1(name), QString::fromLatin1(value)};
}

TEST(SubtitleStyleTest, DefaultStyleEncodesInFieldOrderAndGivesTheDefaultEngineProperties) {
    const SubtitleStyle style;
    // Compared as raw text, so key order and the form 1.0 count. QJsonDocument would sort the keys
    // and write the scale as 1.
    EXPECT_EQ(
        style.encode(),
        QStringLiteral(
            R"({"scale":1.0,"textColor":"white","background":"none","edgeType":"shadow","fontFamily":"default"})"));
    // Ten entries and no sub-font, because the family "default" adds none. The shadow edge shows
    // up as size 0 with offset 1, and the outline and border names carry equal values in pairs.
    EXPECT_EQ(style.toMpvProps().entries(),
              (Props{p("sub-ass-override", "force"), p("sub-scale", "1.0"), p("sub-color", "#FFFFFFFF"),
                     p("sub-outline-color", "#FF000000"), p("sub-border-color", "#FF000000"),
                     p("sub-back-color", "#00000000"), p("sub-border-style", "outline-and-shadow"),
                     p("sub-outline-size", "0"), p("sub-border-size", "0"), p("sub-shadow-offset", "1")}));
}

TEST(SubtitleStyleTest, EncodeAndDecodeRoundTrip) {
    // All five fields differ from their defaults, so a field lost on the way would break the
    // equality. The quote inside the colour has to be escaped; otherwise it would end the string
    // early and the text would no longer parse.
    const SubtitleStyle style = SubtitleStyle().copyWith({.scale = 1.25,
                                                          .textColor = QStringLiteral("yel\"low"),
                                                          .background = QStringLiteral("solid"),
                                                          .edgeType = QStringLiteral("outline"),
                                                          .fontFamily = QStringLiteral("serif")});
    EXPECT_EQ(SubtitleStyle::decode(style.encode()), style);
    EXPECT_TRUE(QJsonDocument::fromJson(style.encode().toUtf8()).isObject());
}

TEST(SubtitleStyleTest, UnreadableStoredTextGivesTheDefaultStyle) {
    // A wrongly typed text field discards the whole object: the last four cases carry a valid
    // scale of 1.5, yet the result must equal the default style with scale 1.0.
    const std::optional<QString> cases[] = {
        std::nullopt,
        QString(),
        QStringLiteral("not json"),
        QStringLiteral("[1,2]"),
        QStringLiteral("\"text\""),
        QStringLiteral(R"({"scale":1.5,"textColor":7})"),
        QStringLiteral(R"({"scale":1.5,"background":true})"),
        QStringLiteral(R"({"scale":1.5,"edgeType":{}})"),
        QStringLiteral(R"({"scale":1.5,"fontFamily":["serif"]})"),
    };
    for (const auto& text : cases)
        EXPECT_EQ(SubtitleStyle::decode(text), SubtitleStyle()) << text.value_or("<absent>").toStdString();
}

TEST(SubtitleStyleTest, DecodeFillsMissingOrNullKeysAndKeepsUnknownValues) {
    // A scale of the wrong type is treated more mildly than a wrong text field: "big" gives 1.0
    // and the other keys are still read. A null background counts as missing and becomes "none".
    const SubtitleStyle style =
        SubtitleStyle::decode(QStringLiteral(R"({"scale":"big","textColor":"purple","background":null})"));
    EXPECT_EQ(style.scale, 1.0);
    EXPECT_EQ(style.textColor, QStringLiteral("purple"));
    EXPECT_EQ(style.background, QStringLiteral("none"));
    EXPECT_EQ(style.edgeType, QStringLiteral("shadow"));
    EXPECT_EQ(SubtitleStyle::decode(QStringLiteral(R"({"scale":2})")).scale, 2.0);
}

TEST(SubtitleStyleTest, EdgeRowsAndColoursByCase) {
    struct Case {
        const char* textColor;
        const char* background;
        const char* edge;
        Props expectedTail;  // sub-outline-color .. sub-shadow-offset
    };
    // With background "none" the edge decides: outline gives size 3 and offset 0, none gives 0 and
    // 0, shadow gives 0 and 1. The other backgrounds here switch to opaque-box with size 1.5 and
    // offset 0, so yellow on solid gets 1.5 although its edge is outline. The text colour picks
    // the outline colour: white for magenta and cyan, black for yellow and white.
    const Case cases[] = {
        {"magenta",
         "none",
         "outline",
         {p("sub-outline-color", "#FFFFFFFF"), p("sub-border-color", "#FFFFFFFF"),
          p("sub-back-color", "#00000000"), p("sub-border-style", "outline-and-shadow"),
          p("sub-outline-size", "3"), p("sub-border-size", "3"), p("sub-shadow-offset", "0")}},
        {"yellow",
         "solid",
         "outline",
         {p("sub-outline-color", "#FF000000"), p("sub-border-color", "#FF000000"),
          p("sub-back-color", "#FF000000"), p("sub-border-style", "opaque-box"), p("sub-outline-size", "1.5"),
          p("sub-border-size", "1.5"), p("sub-shadow-offset", "0")}},
        {"cyan",
         "light",
         "none",
         {p("sub-outline-color", "#FFFFFFFF"), p("sub-border-color", "#FFFFFFFF"),
          p("sub-back-color", "#80000000"), p("sub-border-style", "opaque-box"), p("sub-outline-size", "1.5"),
          p("sub-border-size", "1.5"), p("sub-shadow-offset", "0")}},
        {"white",
         "none",
         "none",
         {p("sub-outline-color", "#FF000000"), p("sub-border-color", "#FF000000"),
          p("sub-back-color", "#00000000"), p("sub-border-style", "outline-and-shadow"),
          p("sub-outline-size", "0"), p("sub-border-size", "0"), p("sub-shadow-offset", "0")}},
        {"white",
         "bogus",
         "glow",  // unknown background paints the "none" colour, unknown edge is a shadow
         {p("sub-outline-color", "#FF000000"), p("sub-border-color", "#FF000000"),
          p("sub-back-color", "#00000000"), p("sub-border-style", "opaque-box"), p("sub-outline-size", "1.5"),
          p("sub-border-size", "1.5"), p("sub-shadow-offset", "0")}},
        {"white",
         "none",
         "glow",
         {p("sub-outline-color", "#FF000000"), p("sub-border-color", "#FF000000"),
          p("sub-back-color", "#00000000"), p("sub-border-style", "outline-and-shadow"),
          p("sub-outline-size", "0"), p("sub-border-size", "0"), p("sub-shadow-offset", "1")}},
    };
    for (const Case& c : cases) {
        SubtitleStyle style;
        style.textColor = QString::fromLatin1(c.textColor);
        style.background = QString::fromLatin1(c.background);
        style.edgeType = QString::fromLatin1(c.edge);
        const Props props = style.toMpvProps().entries();
        // mid(3) skips the override, scale and text colour entries, leaving the seven that the
        // case lists.
        EXPECT_EQ(props.mid(3), c.expectedTail) << c.textColor << "/" << c.background << "/" << c.edge;
    }
}

TEST(SubtitleStyleTest, ScaleTextColourAndFontProperties) {
    struct Case {
        double scale;
        const char* color;
        const char* font;
        const char* expectedScale;
        const char* expectedColor;
        std::optional<QString> expectedFont;
    };
    // The scale is written with at least one decimal and no padding: 2.0 gives "2.0", 1.25 gives
    // "1.25". The unknown colour orange falls back to opaque white, and the font Comic Sans yields
    // no property at all, just as "default" does.
    const Case cases[] = {
        {1.25, "green", "monospace", "1.25", "#FF00FF00", QStringLiteral("monospace")},
        {0.5, "black", "sans-serif", "0.5", "#FF000000", QStringLiteral("sans-serif")},
        {2.0, "orange", "default", "2.0", "#FFFFFFFF", std::nullopt},
        {1.75, "cyan", "Comic Sans", "1.75", "#FF00FFFF", std::nullopt},
    };
    for (const Case& c : cases) {
        SubtitleStyle style;
        style.scale = c.scale;
        style.textColor = QString::fromLatin1(c.color);
        style.fontFamily = QString::fromLatin1(c.font);
        const PropertyList props = style.toMpvProps();
        EXPECT_EQ(props.value(QStringLiteral("sub-scale")), QString::fromLatin1(c.expectedScale));
        EXPECT_EQ(props.value(QStringLiteral("sub-color")), QString::fromLatin1(c.expectedColor));
        EXPECT_EQ(props.value(QStringLiteral("sub-font")), c.expectedFont);
        // When present, the font comes after the fixed entries, so their positions do not shift.
        if (c.expectedFont) {
            EXPECT_EQ(props.names().last(), QStringLiteral("sub-font"));
        }
    }
}

TEST(SubtitleOverlayStyleTest, EdgesBackgroundsFontsAndSizes) {
    SubtitleStyle outline;
    outline.edgeType = QStringLiteral("outline");
    outline.textColor = QStringLiteral("magenta");
    const auto o = SubtitleOverlayStyle::from(outline);
    using S = SubtitleOverlayStyle::Shadow;
    const QString white = QStringLiteral("#FFFFFFFF");
    // The outline is imitated by four shadows, one on each diagonal at 1.5, in the same white that
    // toMpvProps() gives magenta.
    EXPECT_EQ(o.shadows,
              (QList<S>{{-1.5, -1.5, white}, {1.5, -1.5, white}, {-1.5, 1.5, white}, {1.5, 1.5, white}}));
    EXPECT_EQ(o.textColor, QStringLiteral("#FFFF00FF"));
    EXPECT_FALSE(o.backgroundVisible);

    const auto d = SubtitleOverlayStyle::from(SubtitleStyle());
    // A single black shadow at 2,2 with alpha D9, which is 217 of 255 or about 85 percent.
    EXPECT_EQ(d.shadows, (QList<S>{{2, 2, QStringLiteral("#D9000000")}}));
    EXPECT_EQ(d.fontPixelSize, 32);
    EXPECT_DOUBLE_EQ(d.lineHeight, 32 * 1.4);
    EXPECT_EQ(d.fontFamily, QString());

    // copyWith keeps the outline edge, which gave four shadows above, so the empty shadow list
    // below comes from the background.
    SubtitleStyle boxed = outline.copyWith({.background = QStringLiteral("strong")});
    const auto b = SubtitleOverlayStyle::from(boxed);
    EXPECT_TRUE(b.backgroundVisible);
    EXPECT_EQ(b.backgroundColor, QStringLiteral("#C0000000"));
    EXPECT_TRUE(b.shadows.isEmpty()) << "a painted background has no shadows";

    SubtitleStyle none;
    none.edgeType = QStringLiteral("none");
    none.fontFamily = QStringLiteral("serif");
    none.textColor = QStringLiteral("unknown");
    const auto n = SubtitleOverlayStyle::from(none);
    EXPECT_TRUE(n.shadows.isEmpty());
    EXPECT_EQ(n.fontFamily, QStringLiteral("serif"));
    EXPECT_EQ(n.textColor, white);

    // The base size is 32 and the product is held between 8 and 96: 0.1 gives 3.2 and becomes 8,
    // 0.5 gives 16, 5.0 gives 160 and becomes 96.
    const std::pair<double, double> sizes[] = {{0.1, 8}, {0.5, 16}, {2.0, 64}, {5.0, 96}};
    for (const auto& [scale, size] : sizes) {
        SubtitleStyle scaled;
        scaled.scale = scale;
        EXPECT_EQ(SubtitleOverlayStyle::from(scaled).fontPixelSize, size) << scale;
    }
}

}  // namespace
}  // namespace tavix
