/*
 * Runs the quality pickers as coroutines. A show call turns the copies into rows and wraps them in
 * a request; ask() publishes that request and waits on its one-shot event. The view ends the wait
 * through choose() or dismiss(), both of which go through finish(), and the caller resumes with a
 * copy or nothing.
 */
#include "core/playback/quality_picker_service.h"

#include <QVariantMap>

namespace tavix {

QualityPickerRequest::QualityPickerRequest(QString kind, QList<QualityPickerRow> rows, QObject* parent)
    : QObject(parent), m_kind(std::move(kind)), m_rows(std::move(rows)) {}

QString QualityPickerRequest::title() const {
    const QString text = qtTrId("quality_picker_title");
    // qtTrId() returns the id itself when no translation is found, so an unchanged id selects the
    // English text.
    return text == QLatin1String("quality_picker_title") ? QStringLiteral("Choose quality") : text;
}

QVariantList QualityPickerRequest::rowsForView() const {
    QVariantList rows;
    for (const QualityPickerRow& row : m_rows)
        rows.append(
            QVariantMap{{QStringLiteral("label"), row.label}, {QStringLiteral("marked"), row.marked}});
    return rows;
}

void QualityPickerRequest::choose(int index) {
    // An index outside the rows leaves the picker open: with two rows, 0 and 1 choose a copy and 2
    // does nothing.
    if (index < 0 || index >= m_rows.size())
        return;
    finish(m_rows.at(index).copy);
}

void QualityPickerRequest::dismiss() {
    finish(std::nullopt);
}

void QualityPickerRequest::finish(std::optional<QualityVariant> choice) {
    if (m_done.isFired())
        return;
    // The choice is stored before the event fires, because result() reads it as soon as it
    // resumes.
    m_choice = std::move(choice);
    m_done.fire();
    Q_EMIT finishedChanged();
}

QCoro::Task<std::optional<QualityVariant>> QualityPickerRequest::result() {
    QPointer<QualityPickerRequest> self(this);
    co_await m_done;
    // The request goes with its service; a picker that went with it chose nothing.
    co_return self ? self->m_choice : std::nullopt;
}

QualityPickerService::~QualityPickerService() {
    // Ends an open picker while the request still exists; as a child it is destroyed only later,
    // in the QObject destructor.
    if (m_request)
        m_request->dismiss();
}

QCoro::Task<std::optional<QualityVariant>> QualityPickerService::showLiveQualityPicker(
    std::optional<QString> rememberedQuality, std::optional<QString> rememberedSourceId,
    QList<QualityVariant> copies) {
    auto* request = new QualityPickerRequest(
        QStringLiteral("live"), liveQualitySheetRows(copies, rememberedQuality, rememberedSourceId), this);
    auto asking = ask(request);
    co_return co_await asking;
}

QCoro::Task<std::optional<QualityVariant>> QualityPickerService::showPlayerQualityPicker(
    QString playingChannelId, QList<QualityVariant> copies) {
    if (copies.size() <= 1)
        co_return std::nullopt;
    auto* request = new QualityPickerRequest(QStringLiteral("player"),
                                             playerQualityDialogRows(copies, playingChannelId), this);
    auto asking = ask(request);
    co_return co_await asking;
}

QCoro::Task<std::optional<QualityVariant>> QualityPickerService::ask(QualityPickerRequest* request) {
    if (m_request)
        m_request->dismiss();
    m_request = request;
    Q_EMIT requestChanged();
    // The request is a child of the service, so a null guard after the wait means the service may
    // be gone too and no member may be touched.
    QPointer<QualityPickerRequest> guard(request);
    auto waiting = request->result();
    const std::optional<QualityVariant> choice = co_await waiting;
    if (guard) {
        // A request replaced by a newer one can get here after m_request was reassigned; the check
        // keeps it from clearing its successor.
        if (m_request == guard) {
            m_request = nullptr;
            Q_EMIT requestChanged();
        }
        guard->deleteLater();
    }
    co_return choice;
}

}  // namespace tavix
