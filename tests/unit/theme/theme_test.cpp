/*
 * Pins the colours, text styles and mode rules of the theme. Colours are packed as alpha, red,
 * green and blue bytes, and blending works on each byte, from single colours up to the whole set
 * of extra roles. The light and dark themes are shared instances that bring together scheme,
 * palette, extras and text styles, so several tests compare one part with another. The last tests
 * turn stored text and desktop portal values into a dark or light decision.
 */
#include <gtest/gtest.h>

#include <QDBusVariant>

#include "core/theme/system_color_scheme.h"
#include "core/theme/tavix_extras.h"
#include "core/theme/tavix_text_theme.h"
#include "core/theme/tavix_theme.h"
#include "core/theme/theme_mode.h"

namespace tavix {
namespace {

// The endpoints must come back exactly, without rounding drift, so they are compared as whole
// colours.
TEST(ThemeColorTest, LerpBlendsEveryChannelIncludingAlpha) {
    const ThemeColor from = ThemeColor::fromArgb(0x00000000);
    const ThemeColor to = ThemeColor::fromArgb(0xFF64C8FF);
    EXPECT_EQ(from.lerp(to, 0), from);
    EXPECT_EQ(from.lerp(to, 1), to);
    // Half of 255 is 127.5 and rounds up to 128 (0x80), for alpha and blue alike; red goes from 0
    // to 100 (0x64) and gives 50 (0x32), green to 200 (0xC8) and gives 100 (0x64).
    EXPECT_EQ(from.lerp(to, 0.5), ThemeColor::fromArgb(0x80326480))
        << from.lerp(to, 0.5).name().toStdString();
    // 0.3 of 255 is 76.5, which rounds up to 77, or 0x4D. The colour bytes stay as they were,
    // since opacity is not multiplied into them.
    EXPECT_EQ(ThemeColor::fromRgb(0x2F2922).withOpacity(0.3).argb(), 0x4D2F2922u);
    // The name puts alpha first and writes it in upper case, eight digits in all.
    EXPECT_EQ(ThemeColor::fromArgb(0x99BCB099).name(), QStringLiteral("#99BCB099"));
}

TEST(TavixExtrasTest, LerpGivesLightAtZeroDarkAtOneAndBlendsBetween) {
    const TavixExtras& light = TavixExtras::light();
    const TavixExtras& dark = TavixExtras::dark();
    EXPECT_EQ(light.lerp(dark, 0), light);
    EXPECT_EQ(light.lerp(dark, 1), dark);

    const TavixExtras half = light.lerp(dark, 0.5);
    // #FCFAF6 -> #1A1815: each channel half way.
    EXPECT_EQ(half.surfaceLowest, ThemeColor::fromRgb(0x8B8986));
    // Translucent roles keep their alpha (both 0x99) while the colour moves.
    EXPECT_EQ(half.divider.alpha, 0x99);
    EXPECT_NE(half, light);
    EXPECT_NE(half, dark);
}

TEST(TavixExtrasTest, LerpWithAnotherKindOfExtensionLeavesThisOne) {
    // A local type that shares nothing with the extras but the base class, so there are no roles
    // to blend with.
    class OtherExtension : public ThemeExtension {};
    const OtherExtension other;
    const TavixExtras& light = TavixExtras::light();
    // The factor 0.7 would visibly shift the colours if any blending took place; a foreign or null
    // target returns the light values unchanged.
    EXPECT_EQ(light.lerp(&other, 0.7), light);
    EXPECT_EQ(light.lerp(nullptr, 0.7), light);
    // Passed as a base pointer, so the blend has to recognise the object by its actual type and
    // not by the pointer's declared type.
    const ThemeExtension* asBase = &TavixExtras::dark();
    EXPECT_EQ(light.lerp(asBase, 1), TavixExtras::dark());
}

TEST(TavixExtrasTest, RolesOfBothBrightnesses) {
    const TavixExtras& light = TavixExtras::light();
    const TavixExtras& dark = TavixExtras::dark();
    EXPECT_EQ(light.divider.argb(), 0x99BCB099u);
    EXPECT_EQ(dark.divider.argb(), 0x9942403Du);
    // The overlays are the primary colour of each theme at alpha 0x4D, the byte that an opacity of
    // 0.3 gives.
    EXPECT_EQ(light.primaryOverlay.argb(), 0x4D2F2922u);
    EXPECT_EQ(dark.primaryOverlay.argb(), 0x4DF2EBE0u);
    EXPECT_EQ(light.skeletonBase, ThemeColor::fromRgb(0xD9D1C1));
    EXPECT_EQ(dark.skeletonHighlight, ThemeColor::fromRgb(0x4A4641));
    // The danger role is the scheme's error colour in each theme.
    EXPECT_EQ(light.danger, TavixTheme::light().scheme.error);
    EXPECT_EQ(dark.danger, TavixTheme::dark().scheme.error);
}

TEST(TavixThemeTest, ThemesAreBuiltOnceAndCarryTheirOwnPalette) {
    // Addresses are compared, not values: repeated calls must return the same object, which lets
    // callers keep the reference.
    EXPECT_EQ(&TavixTheme::light(), &TavixTheme::light());
    EXPECT_EQ(&TavixTheme::dark(), &TavixTheme::forBrightness(true));
    const ThemeData& light = TavixTheme::light();
    const ThemeData& dark = TavixTheme::dark();
    EXPECT_FALSE(light.scheme.dark);
    EXPECT_TRUE(dark.scheme.dark);
    EXPECT_EQ(light.scheme.primary, ThemeColor::fromRgb(0x2F2922));
    EXPECT_EQ(dark.scheme.primary, ThemeColor::fromRgb(0xF2EBE0));
    EXPECT_EQ(light.scheme.surfaceContainerHighest, ThemeColor::fromRgb(0xCEC3B0));
    EXPECT_EQ(dark.scheme.onError, ThemeColor::fromRgb(0xF5EFE9));
    EXPECT_EQ(light.palette.background, ThemeColor::fromRgb(0xF4F0E9));
    EXPECT_EQ(dark.palette.strong, ThemeColor::fromRgb(0xF5EFE9));
    // The text theme is built in the ink colour.
    ASSERT_EQ(light.textTheme.size(), 15);
    for (const TextStyleSpec& style : light.textTheme)
        EXPECT_EQ(style.color, light.palette.ink) << style.name.toStdString();
    EXPECT_EQ(dark.extras, TavixExtras::dark());
}

TEST(TavixTextThemeTest, StylesUseTheirFamilyAndMetrics) {
    const ThemeColor base = ThemeColor::fromRgb(0x123456);
    const auto displayLarge = TavixTextTheme::style(QStringLiteral("displayLarge"), base);
    // The lookup returns an optional, so the test must stop here if the name is unknown, before
    // the result is dereferenced.
    ASSERT_TRUE(displayLarge);
    EXPECT_EQ(displayLarge->family, QStringLiteral("Bricolage Grotesque"));
    EXPECT_EQ(displayLarge->fallbackFamily, QStringLiteral("Manrope"));
    EXPECT_DOUBLE_EQ(displayLarge->size, 64);
    EXPECT_EQ(displayLarge->weight, 700);
    EXPECT_DOUBLE_EQ(*displayLarge->letterSpacing, -2.2);
    EXPECT_DOUBLE_EQ(displayLarge->lineHeight, 0.95);

    const auto titleMedium = TavixTextTheme::style(QStringLiteral("titleMedium"), base);
    ASSERT_TRUE(titleMedium);
    EXPECT_EQ(titleMedium->family, QStringLiteral("Onest"));
    EXPECT_EQ(titleMedium->fallbackFamily, QStringLiteral("Inter"));
    EXPECT_EQ(titleMedium->weight, 500);
    // No letter spacing is a state of its own, distinct from zero, so a caller must test for a
    // value before dereferencing it.
    EXPECT_FALSE(titleMedium->letterSpacing.has_value());
    EXPECT_DOUBLE_EQ(titleMedium->lineHeight, 1.55);

    const auto labelSmall = TavixTextTheme::style(QStringLiteral("labelSmall"), base);
    ASSERT_TRUE(labelSmall);
    EXPECT_DOUBLE_EQ(labelSmall->size, 11);
    EXPECT_DOUBLE_EQ(*labelSmall->letterSpacing, 0.04);
    // A name outside the text theme yields an empty optional, not a default style.
    EXPECT_FALSE(TavixTextTheme::style(QStringLiteral("caption"), base));

    // Weight and size come from the caller here, and the result is a plain value because there is
    // no name lookup that could fail.
    const TextStyleSpec glyph = TavixTextTheme::displayGlyph(base, 800, 40);
    EXPECT_EQ(glyph.family, QStringLiteral("Bricolage Grotesque"));
    EXPECT_EQ(glyph.weight, 800);
    EXPECT_DOUBLE_EQ(*glyph.letterSpacing, -2.0);
    EXPECT_DOUBLE_EQ(glyph.lineHeight, 1.0);
}

TEST(ThemeModeTest, StoredTextsAndEffectiveBrightness) {
    EXPECT_EQ(themeModeFromStored(QStringLiteral("light")), ThemeMode::Light);
    EXPECT_EQ(themeModeFromStored(QStringLiteral("system")), ThemeMode::System);
    EXPECT_EQ(themeModeFromStored(QStringLiteral("dark")), ThemeMode::Dark);
    // The comparison is case-sensitive, and whatever is not recognised, empty text included, ends
    // as dark.
    EXPECT_EQ(themeModeFromStored(QStringLiteral("Light")), ThemeMode::Dark);
    EXPECT_EQ(themeModeFromStored(QStringLiteral("")), ThemeMode::Dark);
    EXPECT_EQ(themeModeFromStored(QStringLiteral("blue")), ThemeMode::Dark);
    // Writing a mode and reading it back must be lossless. Without this, a renamed text would
    // silently turn a saved choice into dark.
    for (ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark, ThemeMode::System})
        EXPECT_EQ(themeModeFromStored(themeModeName(mode)), mode);

    // The second argument says whether the system is dark. Explicit modes are tried against the
    // opposite system setting to show that they ignore it.
    EXPECT_FALSE(isDarkIn(ThemeMode::Light, true));
    EXPECT_TRUE(isDarkIn(ThemeMode::Dark, false));
    EXPECT_FALSE(isDarkIn(ThemeMode::System, false));
    EXPECT_TRUE(isDarkIn(ThemeMode::System, true));
}

TEST(SystemColorSchemeTest, PortalValuesMapToAppearance) {
    // In the portal's colour scheme setting 1 prefers dark, 2 prefers light and 0 states no
    // preference, which becomes an empty result and not light.
    EXPECT_EQ(SystemColorScheme::darkFromPortalValue(QVariant(1u)), std::optional<bool>(true));
    EXPECT_EQ(SystemColorScheme::darkFromPortalValue(QVariant(2u)), std::optional<bool>(false));
    EXPECT_EQ(SystemColorScheme::darkFromPortalValue(QVariant(0u)), std::nullopt);
    EXPECT_EQ(SystemColorScheme::darkFromPortalValue(QVariant()), std::nullopt);
    // Text that is not a number must not be read as 0, 1 or 2.
    EXPECT_EQ(SystemColorScheme::darkFromPortalValue(QVariant(QStringLiteral("x"))), std::nullopt);
    // The Read call nests the value in two variants.
    const QVariant nested =
        QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant(2u)))));
    EXPECT_EQ(SystemColorScheme::darkFromPortalValue(nested), std::optional<bool>(false));
}

}  // namespace
}  // namespace tavix
