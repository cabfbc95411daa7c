#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>

#include "core/sources/source_form_data.h"

namespace tavix {

// The state behind the wizard's source form: the fields as typed, the mode,
// the auto-sync switch and the password's visibility. After every change of
// a field, the mode or the switch it reports the complete source or none
// (`reported`); showing or hiding the password reports nothing. It never
// talks to the network and holds no error text.
class SourceFormModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool xtreamMode READ xtreamMode WRITE setXtreamMode NOTIFY xtreamModeChanged)
    Q_PROPERTY(QString sourceName READ sourceName WRITE setSourceName NOTIFY fieldsChanged)
    Q_PROPERTY(QString m3uUrl READ m3uUrl WRITE setM3uUrl NOTIFY fieldsChanged)
    Q_PROPERTY(QString serverUrl READ serverUrl WRITE setServerUrl NOTIFY fieldsChanged)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY fieldsChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY fieldsChanged)
    Q_PROPERTY(QString epgUrl READ epgUrl WRITE setEpgUrl NOTIFY fieldsChanged)
    Q_PROPERTY(bool autoSync READ autoSync WRITE setAutoSync NOTIFY autoSyncChanged)
    Q_PROPERTY(QString autoSyncDays READ autoSyncDays WRITE setAutoSyncDays NOTIFY fieldsChanged)
    Q_PROPERTY(bool passwordHidden READ passwordHidden NOTIFY passwordHiddenChanged)
    // The last report as the JSON object of the source; null while invalid.
    Q_PROPERTY(QVariant data READ dataForView NOTIFY reported)
    Q_PROPERTY(bool valid READ isValid NOTIFY reported)
public:
    explicit SourceFormModel(QObject* parent = nullptr);

    bool xtreamMode() const { return m_input.xtreamMode; }
    void setXtreamMode(bool xtream);
    QString sourceName() const { return m_input.name; }
    void setSourceName(const QString& text);
    QString m3uUrl() const { return m_input.m3uUrl; }
    void setM3uUrl(const QString& text);
    QString serverUrl() const { return m_input.serverUrl; }
    void setServerUrl(const QString& text);
    QString username() const { return m_input.username; }
    void setUsername(const QString& text);
    QString password() const { return m_input.password; }
    void setPassword(const QString& text);
    QString epgUrl() const { return m_input.epgUrl; }
    void setEpgUrl(const QString& text);
    bool autoSync() const { return m_input.autoSync; }
    // Turning it on fills a blank days field with "7".
    void setAutoSync(bool on);
    QString autoSyncDays() const { return m_input.autoSyncDays; }
    void setAutoSyncDays(const QString& text);
    bool passwordHidden() const { return m_passwordHidden; }
    Q_INVOKABLE void togglePasswordHidden();

    const SourceFormInput& input() const { return m_input; }
    const std::optional<SourceFormData>& current() const { return m_current; }
    bool isValid() const { return m_current.has_value(); }
    QVariant dataForView() const;

    // Checks the fields and reports; the form calls it once after its first
    // frame as well.
    Q_INVOKABLE void report();

Q_SIGNALS:
    void xtreamModeChanged();
    void fieldsChanged();
    void autoSyncChanged();
    void passwordHiddenChanged();
    // After every check, with the complete source or none.
    void reported();

private:
    void setField(QString SourceFormInput::*field, const QString& text);

    SourceFormInput m_input;
    bool m_passwordHidden = true;
    std::optional<SourceFormData> m_current;
};

}  // namespace tavix
