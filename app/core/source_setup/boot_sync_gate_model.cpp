/*
 * Turns the boot-sync state into what the gate's pages show. A refresh copies the state from the
 * injected callback and emits one signal for all properties; the getters then derive view, texts
 * and rows from that copy. The language and the evaluating flag are not copied but asked for on
 * each read, so a change in either reaches the bound pages only with the next refresh. User
 * actions go back through callbacks and leave the copy as it is.
 */
#include "core/source_setup/boot_sync_gate_model.h"

#include <QVariantMap>

#include "core/source_setup/source_setup_texts.h"
#include "core/sync/sync_error_format.h"
#include "models/sync_failure.h"

namespace tavix {

namespace {

QString outcomeName(BootSyncOutcome outcome) {
    switch (outcome) {
        case BootSyncOutcome::Success:
            return QStringLiteral("success");
        case BootSyncOutcome::Error:
            return QStringLiteral("error");
        case BootSyncOutcome::Timeout:
            // Leaves the switch for the return at the end, which gives the function a value on
            // every path.
            break;
    }
    return QStringLiteral("timeout");
}

// The sentence of a stored error message: the engine keeps the message only,
// so it is worded as a sync failure of that message.
QString formattedMessage(const QString& message, const QString& locale) {
    return formatSyncErrorMessage(std::runtime_error(message.toStdString()), locale);
}

}  // namespace

BootSyncGateModel::BootSyncGateModel(BootSyncGateDependencies deps, QObject* parent)
    : QObject(parent), m_deps(std::move(deps)) {
    refresh();
}

void BootSyncGateModel::refresh() {
    // Without a state callback the gate counts as idle, which shows the content.
    m_state = m_deps.state ? m_deps.state() : BootSyncState(BootSyncIdle{});
    Q_EMIT changed();
}

QString BootSyncGateModel::language() const {
    return m_deps.language ? m_deps.language() : QString();
}

QString BootSyncGateModel::view() const {
    // A run that is not visible gives the blank face, not the content, so the pages behind the
    // gate stay hidden from its start.
    if (const auto* running = std::get_if<BootSyncRunning>(&m_state))
        return running->visible ? QStringLiteral("progress") : QStringLiteral("blank");
    if (std::holds_alternative<BootSyncRecap>(m_state))
        return QStringLiteral("recap");
    return QStringLiteral("content");
}

bool BootSyncGateModel::contentReady() const {
    // Stricter than the view: while the run is still deciding, the view already says "content" but
    // this stays false. A missing callback counts as not deciding.
    return view() == QLatin1String("content") && !(m_deps.evaluating && m_deps.evaluating());
}

QString BootSyncGateModel::title() const {
    return source_setup_texts::bootSyncTitle(source_setup_texts::localizationsFor(language()));
}

QString BootSyncGateModel::sourceLabel() const {
    const auto* running = std::get_if<BootSyncRunning>(&m_state);
    if (!running)
        return QString();
    // For the second of five sources named "Home" the word is followed by "2/5 · Home". The number
    // is put right after the word, so any space between them must come from the translated text.
    return source_setup_texts::bootSyncSourceWord(source_setup_texts::localizationsFor(language())) +
           QString::number(running->currentIndex) + QLatin1Char('/') + QString::number(running->sourceCount) +
           QStringLiteral(" \u00B7 ") + running->currentSourceName;
}

QString BootSyncGateModel::phaseLabel() const {
    const auto* running = std::get_if<BootSyncRunning>(&m_state);
    if (!running)
        return QString();
    return source_setup_texts::bootSyncPhase(source_setup_texts::localizationsFor(language()),
                                             running->phase);
}

QString BootSyncGateModel::explanation() const {
    return source_setup_texts::bootSyncExplanation(source_setup_texts::localizationsFor(language()));
}

bool BootSyncGateModel::showCancel() const {
    const auto* running = std::get_if<BootSyncRunning>(&m_state);
    // Only a bounded run can be cancelled; without a run the pointer is null and the answer is
    // false.
    return running && running->bounded;
}

QString BootSyncGateModel::cancelText() const {
    return source_setup_texts::bootSyncCancel(source_setup_texts::localizationsFor(language()));
}

QString BootSyncGateModel::recapTitle() const {
    return source_setup_texts::recapTitle(source_setup_texts::localizationsFor(language()));
}

QString BootSyncGateModel::recapBody() const {
    const QString lang = language();
    // Only this text has a separate wording for a missing localisation; the other texts pass the
    // empty language on to the lookup.
    if (lang.isEmpty())
        return source_setup_texts::recapBodyWithoutLocalisation();
    return source_setup_texts::recapBody(source_setup_texts::localizationsFor(lang));
}

QString BootSyncGateModel::continueText() const {
    return source_setup_texts::recapContinue(source_setup_texts::localizationsFor(language()));
}

QVariantList BootSyncGateModel::rows() const {
    QVariantList rows;
    const auto* recap = std::get_if<BootSyncRecap>(&m_state);
    if (!recap)
        return rows;
    // Looked up once, so all rows of one list use the same language.
    const AppLocalizations texts = source_setup_texts::localizationsFor(language());
    for (const BootSyncResult& result : recap->results) {
        QString detail;
        switch (result.outcome) {
            case BootSyncOutcome::Success:
                detail = source_setup_texts::rowSuccess(texts);
                break;
            case BootSyncOutcome::Error:
                // A missing and an empty message are treated alike: both give the general error
                // text instead of a blank detail.
                detail = result.message && !result.message->isEmpty()
                             ? formattedMessage(*result.message, texts.localeName())
                             : source_setup_texts::rowError(texts);
                break;
            case BootSyncOutcome::Timeout:
                detail = source_setup_texts::rowTimeout(texts);
                break;
        }
        rows.append(QVariantMap{{QStringLiteral("name"), result.sourceName},
                                {QStringLiteral("outcome"), outcomeName(result.outcome)},
                                {QStringLiteral("detail"), detail}});
    }
    return rows;
}

void BootSyncGateModel::cancel() {
    // Tested again here because the call can come from QML at any time, not just while the button
    // shows.
    if (showCancel() && m_deps.cancel)
        m_deps.cancel();
}

void BootSyncGateModel::dismissRecap() {
    // Does nothing outside the recap. The recap leaves the screen only when the state behind the
    // callback changes and a refresh follows.
    if (std::holds_alternative<BootSyncRecap>(m_state) && m_deps.dismissRecap)
        m_deps.dismissRecap();
}

}  // namespace tavix
