/*
 * Holds the form's typed values and validates them again after each edit. A setter stores the new
 * value, emits its change signal if the value differs, and then calls report(), which replaces
 * m_current and emits reported(). The text setters share this path through setField(), which takes
 * a pointer to the member to change. The password's visibility is not part of the input and stays
 * outside this path.
 */
#include "core/sources/source_form_model.h"

namespace tavix {

SourceFormModel::SourceFormModel(QObject* parent) : QObject(parent) {}

void SourceFormModel::setXtreamMode(bool xtream) {
    // Only a real change emits xtreamModeChanged(), but report() runs on each call, so setting the
    // same mode again still emits reported().
    if (xtream != m_input.xtreamMode) {
        m_input.xtreamMode = xtream;
        Q_EMIT xtreamModeChanged();
    }
    report();
}

void SourceFormModel::setField(QString SourceFormInput::*field, const QString& text) {
    if (m_input.*field != text) {
        m_input.*field = text;
        Q_EMIT fieldsChanged();
    }
    // The form reports after every notification of a field, cursor moves
    // included, whether or not the text changed.
    report();
}

void SourceFormModel::setSourceName(const QString& text) {
    setField(&SourceFormInput::name, text);
}

void SourceFormModel::setM3uUrl(const QString& text) {
    setField(&SourceFormInput::m3uUrl, text);
}

void SourceFormModel::setServerUrl(const QString& text) {
    setField(&SourceFormInput::serverUrl, text);
}

void SourceFormModel::setUsername(const QString& text) {
    setField(&SourceFormInput::username, text);
}

void SourceFormModel::setPassword(const QString& text) {
    setField(&SourceFormInput::password, text);
}

void SourceFormModel::setEpgUrl(const QString& text) {
    setField(&SourceFormInput::epgUrl, text);
}

void SourceFormModel::setAutoSyncDays(const QString& text) {
    setField(&SourceFormInput::autoSyncDays, text);
}

void SourceFormModel::setAutoSync(bool on) {
    if (on != m_input.autoSync) {
        m_input.autoSync = on;
        // The default is filled in before report() runs, so the check already sees "7". A typed
        // value such as "30" is kept, and switching off leaves the text in place.
        if (on && m_input.autoSyncDays.trimmed().isEmpty()) {
            m_input.autoSyncDays = QString::number(SourceFormData::kDefaultAutoSyncDays);
            Q_EMIT fieldsChanged();
        }
        Q_EMIT autoSyncChanged();
    }
    report();
}

void SourceFormModel::togglePasswordHidden() {
    m_passwordHidden = !m_passwordHidden;
    Q_EMIT passwordHiddenChanged();
}

QVariant SourceFormModel::dataForView() const {
    // A QVariant holding nullptr reaches QML as null; a default-constructed one would arrive as
    // undefined.
    if (!m_current)
        return QVariant::fromValue(nullptr);
    return m_current->toJson().toVariantMap();
}

void SourceFormModel::report() {
    // The result is stored before the signal because handlers read the data and valid properties,
    // which both come from m_current.
    m_current = validateSourceForm(m_input);
    Q_EMIT reported();
}

}  // namespace tavix
