#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

#include "core/player/subtitle_style.h"

namespace tavix {

// The state behind the subtitle appearance dialog: the style shown, the
// highlighted chip of each group, and the preview's values. It shows the
// default style at once and the stored one when it has loaded; every choice
// is shown, saved and then applied to the playing engine, in that order.
class SubtitleCustomization : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString sizeKey READ sizeKey NOTIFY styleChanged)
    Q_PROPERTY(QString textColor READ textColor NOTIFY styleChanged)
    Q_PROPERTY(QString background READ background NOTIFY styleChanged)
    Q_PROPERTY(QString edgeType READ edgeType NOTIFY styleChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily NOTIFY styleChanged)
    Q_PROPERTY(double previewFontSize READ previewFontSize NOTIFY styleChanged)
    Q_PROPERTY(QString previewFontFamily READ previewFontFamily NOTIFY styleChanged)
    Q_PROPERTY(QString textColorValue READ textColorValue NOTIFY styleChanged)
    Q_PROPERTY(QString backgroundValue READ backgroundValue NOTIFY styleChanged)
    Q_PROPERTY(bool paintsBackground READ paintsBackground NOTIFY styleChanged)
    Q_PROPERTY(QString outlineColor READ outlineColor NOTIFY styleChanged)
    Q_PROPERTY(QStringList sizeKeys READ sizeKeys CONSTANT)

public:
    struct Dependencies {
        // The stored style's text; may throw.
        std::function<QCoro::Task<std::optional<QString>>()> load;
        // Stores the style's text; may throw.
        std::function<QCoro::Task<void>(QString encoded)> save;
        // Puts the style on the playing engine; may throw.
        std::function<QCoro::Task<void>(SubtitleStyle style)> apply;
    };

    explicit SubtitleCustomization(Dependencies dependencies, QObject* parent = nullptr);

    // Loads the stored style; once.
    void start();

    const SubtitleStyle& style() const { return m_style; }
    // The first size key within 0.001 of the scale, else "100%".
    QString sizeKey() const;
    QString textColor() const { return m_style.textColor; }
    QString background() const { return m_style.background; }
    QString edgeType() const { return m_style.edgeType; }
    QString fontFamily() const { return m_style.fontFamily; }
    // scale × 18, within 10..40.
    double previewFontSize() const;
    // "sans-serif", "serif", "monospace", or "" for the default font.
    QString previewFontFamily() const { return m_style.namedFontFamily().value_or(QString()); }
    QString textColorValue() const { return m_style.textColorValue(); }
    QString backgroundValue() const { return m_style.backgroundValue(); }
    bool paintsBackground() const { return m_style.paintsBackground(); }
    QString outlineColor() const { return m_style.outlineColor(); }
    static QStringList sizeKeys();

    // The chips; a value outside its table is ignored.
    Q_INVOKABLE void chooseSize(const QString& key);
    Q_INVOKABLE void chooseTextColor(const QString& name);
    Q_INVOKABLE void chooseBackground(const QString& name);
    Q_INVOKABLE void chooseEdgeType(const QString& name);
    Q_INVOKABLE void chooseFontFamily(const QString& name);
    Q_INVOKABLE void reset();

    // The running save and apply of the last choice.
    QCoro::Task<void> update(SubtitleStyle style);

Q_SIGNALS:
    void styleChanged();

private:
    QCoro::Task<void> loadStored();
    void choose(const SubtitleStyle& style);

    Dependencies m_deps;
    SubtitleStyle m_style;
    bool m_started = false;
    bool m_touched = false;
};

}  // namespace tavix
