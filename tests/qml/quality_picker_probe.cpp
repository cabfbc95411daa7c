// Test-only QML type (module TavixTest): opens real quality-picker requests
// from a list of copies and records what the picker handed back.

#include <QtQml/qqml.h>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>

#include "base/async/spawn.h"
#include "core/playback/quality_picker_service.h"

namespace {

// Opens picker requests on a service it owns and waits for the answer in the background. The open
// methods convert the test's maps to copies, pass the service's task to track(), and return the
// request for the view to show. When the picker finishes, track()'s coroutine writes the outcome
// to result and signals the change.
class QualityPickerProbe : public QObject {
    Q_OBJECT
    // "" while the picker is open, then the picked copy's id or "none".
    Q_PROPERTY(QString result READ result NOTIFY resultChanged)
    Q_PROPERTY(QObject* service READ service CONSTANT)
public:
    using QObject::QObject;

    QString result() const { return m_result; }
    QObject* service() { return &m_service; }

    // Copies as maps: id, quality, source, sourceName, name, tag.
    Q_INVOKABLE QObject* openLive(const QVariantList& copies, const QVariant& quality,
                                  const QVariant& sourceId) {
        // Undefined and null from script become no value; an empty string stays a real, empty
        // value.
        const auto text = [](const QVariant& value) {
            return value.isValid() && !value.isNull() ? std::optional<QString>(value.toString())
                                                      : std::nullopt;
        };
        track(m_service.showLiveQualityPicker(text(quality), text(sourceId), copiesOf(copies)));
        // Read after the picker call, since a QCoro task runs at once up to its first suspension.
        return m_service.request();
    }
    Q_INVOKABLE QObject* openPlayer(const QVariantList& copies, const QString& playingId) {
        track(m_service.showPlayerQualityPicker(playingId, copiesOf(copies)));
        return m_service.request();
    }

Q_SIGNALS:
    void resultChanged();

private:
    static QList<tavix::QualityVariant> copiesOf(const QVariantList& list) {
        QList<tavix::QualityVariant> copies;
        for (const QVariant& value : list) {
            const QVariantMap map = value.toMap();
            tavix::QualityVariant copy;
            copy.channelId = map.value("id").toString();
            copy.quality = map.value("quality").toString();
            copy.sourceId = map.value("source").toString();
            copy.sourceName = map.value("sourceName").toString();
            // Copies without a name share a default one.
            copy.name = map.value("name", QStringLiteral("Storm")).toString();
            // The language tag is set only when the map has the key, so a copy without a tag
            // differs from one with an empty tag.
            if (map.contains("tag"))
                copy.languageTag = map.value("tag").toString();
            copies.append(copy);
        }
        return copies;
    }

    void track(QCoro::Task<std::optional<tavix::QualityVariant>>&& picking) {
        // Cleared before the wait starts, so an answer that arrives at once is not wiped out.
        m_result.clear();
        Q_EMIT resultChanged();
        QPointer<QualityPickerProbe> self(this);
        tavix::spawn(
            [](QPointer<QualityPickerProbe> self,
               QCoro::Task<std::optional<tavix::QualityVariant>> picking) -> QCoro::Task<void> {
                const auto choice = co_await picking;
                // The probe may have been destroyed while the picker was open.
                if (!self)
                    co_return;
                self->m_result = choice ? choice->channelId : QStringLiteral("none");
                Q_EMIT self->resultChanged();
            }(self, std::move(picking)),
            QStringLiteral("quality picker probe"));
    }

    tavix::QualityPickerService m_service;
    QString m_result;
};

void registerQualityPickerProbe() {
    qmlRegisterType<QualityPickerProbe>("TavixTest", 1, 0, "QualityPickerProbe");
}

}  // namespace

Q_CONSTRUCTOR_FUNCTION(registerQualityPickerProbe)

#include "quality_picker_probe.moc"
