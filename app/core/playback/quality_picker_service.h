#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <optional>

#include <qcoro/qcorotask.h>

#include "core/playback/quality_picker_rows.h"
#include "core/sources/one_shot_event.h"

namespace tavix {

// One open quality picker as the view sees it: its kind ("live" for the
// bottom sheet, "player" for the dialog), title, rows ({label, marked}) and
// the row that takes the first focus. The view ends it with choose() or
// dismiss(); whichever comes first counts.
class QualityPickerRequest : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString kind READ kind CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QVariantList rows READ rowsForView CONSTANT)
    Q_PROPERTY(int initialIndex READ initialIndex CONSTANT)
    Q_PROPERTY(bool finished READ isFinished NOTIFY finishedChanged)
public:
    QualityPickerRequest(QString kind, QList<QualityPickerRow> rows, QObject* parent = nullptr);

    const QString& kind() const { return m_kind; }
    QString title() const;
    QVariantList rowsForView() const;
    int initialIndex() const { return firstMarkedRow(m_rows); }
    bool isFinished() const { return m_done.isFired(); }
    const QList<QualityPickerRow>& rows() const { return m_rows; }

    Q_INVOKABLE void choose(int index);
    Q_INVOKABLE void dismiss();

    // The chosen copy once finished; none when dismissed.
    QCoro::Task<std::optional<QualityVariant>> result();

Q_SIGNALS:
    void finishedChanged();

private:
    void finish(std::optional<QualityVariant> choice);

    QString m_kind;
    QList<QualityPickerRow> m_rows;
    std::optional<QualityVariant> m_choice;
    OneShotEvent m_done;
};

// The app's quality pickers, asked from C++ and shown by the root's host:
// each call opens one request and completes with the copy the user picked,
// or none when the picker was dismissed. A new request dismisses an open one.
class QualityPickerService : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* request READ request NOTIFY requestChanged)
public:
    explicit QualityPickerService(QObject* parent = nullptr) : QObject(parent) {}
    ~QualityPickerService() override;

    QCoro::Task<std::optional<QualityVariant>> showLiveQualityPicker(
        std::optional<QString> rememberedQuality, std::optional<QString> rememberedSourceId,
        QList<QualityVariant> copies);
    // With one copy or none: none at once, nothing shown.
    QCoro::Task<std::optional<QualityVariant>> showPlayerQualityPicker(QString playingChannelId,
                                                                       QList<QualityVariant> copies);

    QObject* request() const { return m_request; }
    QualityPickerRequest* currentRequest() const { return m_request; }

Q_SIGNALS:
    void requestChanged();

private:
    QCoro::Task<std::optional<QualityVariant>> ask(QualityPickerRequest* request);

    QPointer<QualityPickerRequest> m_request;
};

}  // namespace tavix
