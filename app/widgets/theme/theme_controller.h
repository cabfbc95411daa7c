#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QVariantAnimation>
#include <QVariantMap>
#include <memory>

#include "base/state/provider_container.h"
#include "core/theme/system_color_scheme.h"
#include "core/theme/tavix_theme.h"
#include "core/theme/theme_mode.h"

class QQmlEngine;
class QJSEngine;

namespace tavix {

class ThemeModeNotifier;

// The current theme as QML sees it: the colour scheme, the extras and the
// palette of whichever of light or dark is in force (blended while it switches
// over 200 ms), the text styles, and the component metrics. The mode comes
// from themeModeProvider once bound to the app's container; "system" follows
// the desktop's appearance live.
class ThemeController : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON
    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(bool dark READ dark NOTIFY modeChanged)
    Q_PROPERTY(bool systemDark READ systemDark NOTIFY modeChanged)
    // 0 = light, 1 = dark; between the two while the theme animates.
    Q_PROPERTY(double blend READ blend NOTIFY colorsChanged)
    Q_PROPERTY(QVariantMap scheme READ scheme NOTIFY colorsChanged)
    Q_PROPERTY(QVariantMap extras READ extras NOTIFY colorsChanged)
    Q_PROPERTY(QVariantMap palette READ palette NOTIFY colorsChanged)
    Q_PROPERTY(QVariantMap metrics READ metrics CONSTANT)
    Q_PROPERTY(QString displayFamily READ displayFamily CONSTANT)
    Q_PROPERTY(QString textFamily READ textFamily CONSTANT)
public:
    explicit ThemeController(QObject* parent = nullptr);
    ~ThemeController() override;

    static ThemeController* create(QQmlEngine* engine, QJSEngine* scriptEngine);
    // The instance QML uses (null before QML first asked for it).
    static ThemeController* instance();

    // Follows themeModeProvider of `container` from now on; setMode then goes
    // through its notifier (which stores the choice).
    void bindToContainer(ProviderContainer& container);
    // Tests and tools: the desktop's appearance without a portal.
    void setSystemDark(bool dark);

    QString mode() const { return themeModeName(m_mode); }
    void setMode(const QString& mode);
    bool dark() const { return isDarkIn(m_mode, m_systemDark); }
    bool systemDark() const { return m_systemDark; }
    double blend() const { return m_blend; }
    QVariantMap scheme() const { return m_scheme; }
    QVariantMap extras() const { return m_extras; }
    QVariantMap palette() const { return m_palette; }
    QVariantMap metrics() const;
    QString displayFamily() const { return m_displayFamily; }
    QString textFamily() const { return m_textFamily; }

    // The font of a text style ("titleSmall", …); bodyMedium for an unknown name.
    Q_INVOKABLE QFont font(const QString& style) const;
    // The line height of a style in pixels (size x its multiple).
    Q_INVOKABLE double lineHeight(const QString& style) const;
    Q_INVOKABLE QFont displayGlyph(int weight, double size) const;
    // The focused look of dialog buttons on the TV layout
    // ({focusedBackground, focusedBorderColor, focusedBorderWidth}); null off it.
    Q_INVOKABLE QVariant tvDialogButtonStyle(double windowWidth) const;
    // `color` at `alpha` (0..1) of full opacity.
    Q_INVOKABLE QColor withAlpha(const QColor& color, double alpha) const;
    // Ends a running theme animation at once (screenshots, tests).
    Q_INVOKABLE void finishAnimation();

    static QColor toQColor(ThemeColor color);

Q_SIGNALS:
    void modeChanged();
    void colorsChanged();

private:
    void applyMode(ThemeMode mode);
    void retarget();
    void setBlend(double blend);
    QFont fontOf(const TextStyleSpec& spec) const;

    ThemeMode m_mode = ThemeMode::Dark;
    bool m_systemDark = true;
    double m_blend = 1.0;
    QVariantMap m_scheme;
    QVariantMap m_extras;
    QVariantMap m_palette;
    QString m_displayFamily;
    QString m_textFamily;
    SystemColorScheme* m_system = nullptr;
    QVariantAnimation m_animation;
    ProviderContainer* m_container = nullptr;
    ProviderSubscription m_subscription;
};

}  // namespace tavix
