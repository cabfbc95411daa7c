/*
 * Turns the theme mode and the desktop's appearance into colour maps, fonts and sizes that QML can
 * bind to. A change of either input is stored, announced with modeChanged and passed to
 * retarget(), which animates a blend factor between the light and the dark theme. Each animation
 * tick goes through setBlend(), the one place that rebuilds the three colour maps and emits
 * colorsChanged. Fonts and metrics do not depend on the blend. Once a container is bound, mode
 * changes travel out to its provider and come back through the subscription.
 */
#include "theme_controller.h"

#include <QFontDatabase>
#include <QQmlEngine>
#include <QTimer>
#include <algorithm>

#include "core/layout/responsive.h"
#include "providers/theme_providers.h"

namespace tavix {

namespace {

// The QPointer clears itself when the controller is destroyed, so instance() then gives null and
// not a dangling pointer. It does not own the controller.
QPointer<ThemeController>& current() {
    static QPointer<ThemeController> instance;
    return instance;
}

// Called from the constructor alone, so a font registered with the application after that is not
// picked up; bundled fonts have to be loaded first.
QString resolveFamily(const QString& wanted, const QString& fallback) {
    return QFontDatabase::hasFamily(wanted) ? wanted : fallback;
}

// Blends from `a`, the light end, to `b`, the dark one. The keys are the names QML looks up, so
// renaming one leaves its bindings undefined with no compile error.
QVariantMap schemeMap(const ColorScheme& a, const ColorScheme& b, double t) {
    const auto c = [t](ThemeColor x, ThemeColor y) {
        return QVariant(ThemeController::toQColor(x.lerp(y, t)));
    };
    return {
        {QStringLiteral("primary"), c(a.primary, b.primary)},
        {QStringLiteral("onPrimary"), c(a.onPrimary, b.onPrimary)},
        {QStringLiteral("primaryContainer"), c(a.primaryContainer, b.primaryContainer)},
        {QStringLiteral("onPrimaryContainer"), c(a.onPrimaryContainer, b.onPrimaryContainer)},
        {QStringLiteral("secondary"), c(a.secondary, b.secondary)},
        {QStringLiteral("onSecondary"), c(a.onSecondary, b.onSecondary)},
        {QStringLiteral("secondaryContainer"), c(a.secondaryContainer, b.secondaryContainer)},
        {QStringLiteral("onSecondaryContainer"), c(a.onSecondaryContainer, b.onSecondaryContainer)},
        {QStringLiteral("tertiary"), c(a.tertiary, b.tertiary)},
        {QStringLiteral("onTertiary"), c(a.onTertiary, b.onTertiary)},
        {QStringLiteral("surface"), c(a.surface, b.surface)},
        {QStringLiteral("onSurface"), c(a.onSurface, b.onSurface)},
        {QStringLiteral("surfaceDim"), c(a.surfaceDim, b.surfaceDim)},
        {QStringLiteral("surfaceBright"), c(a.surfaceBright, b.surfaceBright)},
        {QStringLiteral("surfaceContainerLowest"), c(a.surfaceContainerLowest, b.surfaceContainerLowest)},
        {QStringLiteral("surfaceContainerLow"), c(a.surfaceContainerLow, b.surfaceContainerLow)},
        {QStringLiteral("surfaceContainer"), c(a.surfaceContainer, b.surfaceContainer)},
        {QStringLiteral("surfaceContainerHigh"), c(a.surfaceContainerHigh, b.surfaceContainerHigh)},
        {QStringLiteral("surfaceContainerHighest"), c(a.surfaceContainerHighest, b.surfaceContainerHighest)},
        {QStringLiteral("outline"), c(a.outline, b.outline)},
        {QStringLiteral("outlineVariant"), c(a.outlineVariant, b.outlineVariant)},
        {QStringLiteral("error"), c(a.error, b.error)},
        {QStringLiteral("onError"), c(a.onError, b.onError)},
        {QStringLiteral("shadow"), c(a.shadow, b.shadow)},
    };
}

// Takes a single set of extras because setBlend() has already blended them, unlike the scheme and
// the palette, which are blended key by key.
QVariantMap extrasMap(const TavixExtras& e) {
    const auto c = [](ThemeColor x) { return QVariant(ThemeController::toQColor(x)); };
    return {
        {QStringLiteral("surfaceLowest"), c(e.surfaceLowest)},
        {QStringLiteral("surfaceRaised"), c(e.surfaceRaised)},
        {QStringLiteral("surfaceHigh"), c(e.surfaceHigh)},
        {QStringLiteral("surfaceHighest"), c(e.surfaceHighest)},
        {QStringLiteral("divider"), c(e.divider)},
        {QStringLiteral("borderStrong"), c(e.borderStrong)},
        {QStringLiteral("textMuted"), c(e.textMuted)},
        {QStringLiteral("textSecondary"), c(e.textSecondary)},
        {QStringLiteral("textPrimary"), c(e.textPrimary)},
        {QStringLiteral("primaryOverlay"), c(e.primaryOverlay)},
        {QStringLiteral("skeletonBase"), c(e.skeletonBase)},
        {QStringLiteral("skeletonHighlight"), c(e.skeletonHighlight)},
        {QStringLiteral("success"), c(e.success)},
        {QStringLiteral("warning"), c(e.warning)},
        {QStringLiteral("danger"), c(e.danger)},
    };
}

QVariantMap paletteMap(const ThemePalette& a, const ThemePalette& b, double t) {
    const auto c = [t](ThemeColor x, ThemeColor y) {
        return QVariant(ThemeController::toQColor(x.lerp(y, t)));
    };
    return {
        {QStringLiteral("indicator"), c(a.indicator, b.indicator)},
        {QStringLiteral("navigationMuted"), c(a.navigationMuted, b.navigationMuted)},
        {QStringLiteral("background"), c(a.background, b.background)},
        {QStringLiteral("ink"), c(a.ink, b.ink)},
        {QStringLiteral("muted"), c(a.muted, b.muted)},
        {QStringLiteral("label"), c(a.label, b.label)},
        {QStringLiteral("strong"), c(a.strong, b.strong)},
    };
}

}  // namespace

ThemeController::ThemeController(QObject* parent)
    : QObject(parent),
      m_displayFamily(resolveFamily(QString::fromLatin1(TavixTextTheme::kDisplayFamily),
                                    QString::fromLatin1(TavixTextTheme::kDisplayFallback))),
      m_textFamily(resolveFamily(QString::fromLatin1(TavixTextTheme::kTextFamily),
                                 QString::fromLatin1(TavixTextTheme::kTextFallback))) {
    m_system = new SystemColorScheme(this);
    // Read before the signal is connected and before dark() is first asked, so the first blend
    // already matches the desktop.
    m_systemDark = m_system->prefersDark();
    connect(m_system, &SystemColorScheme::prefersDarkChanged, this, &ThemeController::setSystemDark);
    m_animation.setDuration(200);
    connect(&m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setBlend(value.toDouble()); });
    // The starting colours are set directly, with no animation, and the maps are filled before
    // anyone can read them.
    m_blend = dark() ? 1.0 : 0.0;
    setBlend(m_blend);
}

ThemeController::~ThemeController() = default;

// The new controller has no parent, so its lifetime is in the hands of whoever receives it. A
// second call makes the newer controller the one instance() returns.
ThemeController* ThemeController::create(QQmlEngine*, QJSEngine*) {
    auto* controller = new ThemeController();
    current() = controller;
    return controller;
}

ThemeController* ThemeController::instance() {
    return current();
}

QColor ThemeController::toQColor(ThemeColor color) {
    return QColor(color.red, color.green, color.blue, color.alpha);
}

// Keeps a plain pointer to the container, which therefore has to outlive the use of this
// controller.
void ThemeController::bindToContainer(ProviderContainer& container) {
    m_container = &container;
    m_subscription =
        container.listen(themeModeProvider, [this] { applyMode(m_container->read(themeModeProvider)); });
    // Takes over the mode in force now, without waiting for a change. applyMode() ignores a
    // repeated mode, so it does not matter if the listener has already delivered it.
    applyMode(container.read(themeModeProvider));
}

// Announces the change even when the chosen mode hides it, because systemDark is a property of its
// own. If dark() comes out the same, retarget() finds the blend at its target and starts nothing.
void ThemeController::setSystemDark(bool dark) {
    if (m_systemDark == dark)
        return;
    m_systemDark = dark;
    Q_EMIT modeChanged();
    retarget();
}

void ThemeController::setMode(const QString& mode) {
    const ThemeMode next = themeModeFromStored(mode);
    // When bound, the mode is not stored here: the notifier changes the provider, whose listener
    // calls applyMode(). The provider so stays the one source of the mode.
    if (m_container) {
        m_container->notifier(themeModeProvider).setThemeMode(next);
        return;
    }
    applyMode(next);
}

void ThemeController::applyMode(ThemeMode mode) {
    if (m_mode == mode)
        return;
    // Stored before the signal, since listeners read mode and dark from it at once. `dark` flips
    // immediately, while the colours follow over the animation.
    m_mode = mode;
    Q_EMIT modeChanged();
    retarget();
}

// Starts from the present blend, so a switch made halfway turns round without a jump. At 0.4 on
// the way to dark, a change to light runs from 0.4 to 0.0, again over the full 200 ms.
void ThemeController::retarget() {
    const double target = dark() ? 1.0 : 0.0;
    m_animation.stop();
    // Also met when the theme is switched there and back before the first tick has moved the
    // blend.
    if (m_blend == target)
        return;
    m_animation.setStartValue(m_blend);
    m_animation.setEndValue(target);
    m_animation.start();
}

void ThemeController::finishAnimation() {
    // Moving to the end time delivers the last value and lets the animation finish by itself.
    if (m_animation.state() == QAbstractAnimation::Running)
        m_animation.setCurrentTime(m_animation.duration());
    m_animation.stop();
    // Lands on exactly 0 or 1 whether or not an animation was running, so colorsChanged is emitted
    // in either case.
    setBlend(dark() ? 1.0 : 0.0);
}

// Rebuilds the three maps on every call, even for an unchanged blend, and signals once at the end
// so that listeners never see maps from two different blends.
void ThemeController::setBlend(double blend) {
    m_blend = blend;
    const ThemeData& light = TavixTheme::light();
    const ThemeData& darkTheme = TavixTheme::dark();
    m_scheme = schemeMap(light.scheme, darkTheme.scheme, blend);
    m_extras = extrasMap(light.extras.lerp(&darkTheme.extras, blend));
    m_palette = paletteMap(light.palette, darkTheme.palette, blend);
    Q_EMIT colorsChanged();
}

// Built from a default-constructed ComponentMetrics and not from the theme, which is why the
// property can be CONSTANT.
QVariantMap ThemeController::metrics() const {
    const ComponentMetrics m;
    return {
        {QStringLiteral("cardRadius"), m.cardRadius},
        {QStringLiteral("navigationBarHeight"), m.navigationBarHeight},
        {QStringLiteral("navigationIndicatorRadius"), m.navigationIndicatorRadius},
        {QStringLiteral("navigationIconSize"), m.navigationIconSize},
        {QStringLiteral("chipPaddingH"), m.chipPaddingH},
        {QStringLiteral("chipPaddingV"), m.chipPaddingV},
        {QStringLiteral("chipDisabledOpacity"), m.chipDisabledOpacity},
        {QStringLiteral("filledButtonRadius"), m.filledButtonRadius},
        {QStringLiteral("filledButtonPaddingH"), m.filledButtonPaddingH},
        {QStringLiteral("filledButtonPaddingV"), m.filledButtonPaddingV},
        {QStringLiteral("outlinedButtonRadius"), m.outlinedButtonRadius},
        {QStringLiteral("outlinedButtonPaddingH"), m.outlinedButtonPaddingH},
        {QStringLiteral("outlinedButtonPaddingV"), m.outlinedButtonPaddingV},
        {QStringLiteral("textButtonRadius"), m.textButtonRadius},
        {QStringLiteral("textButtonPaddingH"), m.textButtonPaddingH},
        {QStringLiteral("textButtonPaddingV"), m.textButtonPaddingV},
        {QStringLiteral("iconButtonRadius"), m.iconButtonRadius},
        {QStringLiteral("dividerThickness"), m.dividerThickness},
        {QStringLiteral("progressMinHeight"), m.progressMinHeight},
        {QStringLiteral("inputRadius"), m.inputRadius},
        {QStringLiteral("inputFocusedBorderWidth"), m.inputFocusedBorderWidth},
        {QStringLiteral("inputPaddingH"), m.inputPaddingH},
        {QStringLiteral("inputPaddingV"), m.inputPaddingV},
        {QStringLiteral("bottomSheetRadius"), m.bottomSheetRadius},
        {QStringLiteral("dialogRadius"), m.dialogRadius},
        {QStringLiteral("tooltipRadius"), m.tooltipRadius},
        {QStringLiteral("tooltipPaddingH"), m.tooltipPaddingH},
        {QStringLiteral("tooltipPaddingV"), m.tooltipPaddingV},
    };
}

QFont ThemeController::fontOf(const TextStyleSpec& spec) const {
    QFont font;
    // The family asked for when installed, else its stand-in of the same character.
    font.setFamily(spec.family == QString::fromLatin1(TavixTextTheme::kDisplayFamily) ? m_displayFamily
                                                                                      : m_textFamily);
    // QFont takes whole pixels, so 13.5 becomes 14. lineHeight() works from the unrounded size.
    font.setPixelSize(qRound(spec.size));
    font.setWeight(static_cast<QFont::Weight>(spec.weight));
    // A style without letter spacing keeps the font's default; a spacing that is set counts in
    // pixels, not in percent.
    if (spec.letterSpacing)
        font.setLetterSpacing(QFont::AbsoluteSpacing, *spec.letterSpacing);
    return font;
}

// The colour passed is a placeholder, as a QFont carries none. The fallback is dereferenced
// unchecked, so a style named bodyMedium has to exist.
QFont ThemeController::font(const QString& style) const {
    const auto spec = TavixTextTheme::style(style, ThemeColor{});
    return fontOf(spec ? *spec : *TavixTextTheme::style(QStringLiteral("bodyMedium"), ThemeColor{}));
}

double ThemeController::lineHeight(const QString& style) const {
    const auto spec = TavixTextTheme::style(style, ThemeColor{});
    // An unknown style gets a fixed 24.8 pixels.
    if (!spec)
        return 16 * 1.55;
    return spec->size * spec->lineHeight;
}

QFont ThemeController::displayGlyph(int weight, double size) const {
    return fontOf(TavixTextTheme::displayGlyph(ThemeColor{}, weight, size));
}

QColor ThemeController::withAlpha(const QColor& color, double alpha) const {
    QColor result = color;
    result.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
    return result;
}

// The height is passed as 0, so the layout test has to work from the width alone. The result is a
// snapshot of the current, perhaps half-blended primary colour; a QML binding follows a theme
// switch only if it also reads a property notified by colorsChanged.
QVariant ThemeController::tvDialogButtonStyle(double windowWidth) const {
    if (!Responsive::isTVLayout(QSizeF(windowWidth, 0)))
        return QVariant();
    QColor primary = m_scheme.value(QStringLiteral("primary")).value<QColor>();
    QColor background = primary;
    background.setAlphaF(0.16f);
    return QVariantMap{{QStringLiteral("focusedBackground"), background},
                       {QStringLiteral("focusedBorderColor"), primary},
                       {QStringLiteral("focusedBorderWidth"), 2.5}};
}

}  // namespace tavix
