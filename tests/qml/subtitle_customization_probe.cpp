// Test-only QML type (module TavixTest): a real subtitle appearance state
// over an in-memory store, recording what it saved and applied.

#include <QtQml/qqml.h>
#include <QObject>
#include <QStringList>

#include "core/player/subtitle_customization.h"

namespace {

class SubtitleCustomizationProbe : public QObject {
    Q_OBJECT
    // The stored style's text before the dialog opens; none when empty.
    Q_PROPERTY(QString stored MEMBER m_stored NOTIFY changed)
    // "save …" and "apply …" in the order they happened.
    Q_PROPERTY(QStringList steps READ steps NOTIFY changed)
public:
    using QObject::QObject;

    QStringList steps() const { return m_steps; }

    Q_INVOKABLE QObject* create() {
        auto* model = new tavix::SubtitleCustomization(tavix::SubtitleCustomization::Dependencies{
            .load = [this]() -> QCoro::Task<std::optional<QString>> {
                co_return m_stored.isEmpty() ? std::nullopt : std::optional<QString>(m_stored);
            },
            .save = [this](QString encoded) -> QCoro::Task<void> {
                m_stored = encoded;
                m_steps << QStringLiteral("save ") + encoded;
                Q_EMIT changed();
                co_return;
            },
            .apply = [this](tavix::SubtitleStyle style) -> QCoro::Task<void> {
                m_steps << QStringLiteral("apply ") + style.encode();
                Q_EMIT changed();
                co_return;
            },
        });
        model->setParent(this);
        model->start();
        return model;
    }

Q_SIGNALS:
    void changed();

private:
    QString m_stored;
    QStringList m_steps;
};

void registerSubtitleCustomizationProbe() {
    qmlRegisterType<SubtitleCustomizationProbe>("TavixTest", 1, 0, "SubtitleCustomizationProbe");
}

}  // namespace

Q_CONSTRUCTOR_FUNCTION(registerSubtitleCustomizationProbe)

#include "subtitle_customization_probe.moc"
