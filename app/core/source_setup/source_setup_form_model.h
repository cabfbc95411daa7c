#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

#include "core/l10n/app_localizations.h"
#include "core/source_setup/source_form_rules.h"
#include "models/source.h"

namespace tavix {

class Clock;
class HttpClient;

// What the source setup form works with.
struct SourceSetupFormDependencies {
    // The profile the source is created under.
    QString profileId;
    // The backend's client: the creation request.
    std::shared_ptr<HttpClient> backend;
    // The provider client: the connection and guide tests (no backend token).
    std::shared_ptr<HttpClient> providerHttp;
    std::shared_ptr<Clock> clock;
    // After a creation: the response cache, the source lists and the
    // has-sources hint. A failure is the submission's failure.
    std::function<QCoro::Task<void>()> afterCreated;
    // The display language; empty when no localisation is installed.
    std::function<QString()> language;
    // A short notice through the app's messenger; none: not shown.
    std::function<void(const QString& text, int durationMs)> showNotice;
};

// The "New" form of the add-source page: the typed values, the checks, the
// connection test (with a plain-HTTP retry the user must agree to), the guide
// container test and the creation of the source on the backend.
//
// A submission goes on when the form is deleted (the source is still created
// and the lists refreshed) but then changes no state and calls no callback.
class SourceSetupFormModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool xtreamMode READ xtreamMode WRITE setXtreamMode NOTIFY xtreamModeChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY fieldsChanged)
    Q_PROPERTY(QString m3uUrl READ m3uUrl WRITE setM3uUrl NOTIFY fieldsChanged)
    Q_PROPERTY(QString host READ host WRITE setHost NOTIFY fieldsChanged)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY fieldsChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY fieldsChanged)
    Q_PROPERTY(QString epgUrl READ epgUrl WRITE setEpgUrl NOTIFY fieldsChanged)
    Q_PROPERTY(bool autoSync READ autoSync WRITE setAutoSync NOTIFY autoSyncChanged)
    Q_PROPERTY(QString autoSyncDays READ autoSyncDays WRITE setAutoSyncDays NOTIFY fieldsChanged)
    Q_PROPERTY(bool passwordHidden READ passwordHidden NOTIFY passwordHiddenChanged)
    Q_PROPERTY(bool submitting READ submitting NOTIFY submittingChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    Q_PROPERTY(QString progressText READ progressText NOTIFY progressTextChanged)
    Q_PROPERTY(bool awaitingHttpConsent READ awaitingHttpConsent NOTIFY awaitingHttpConsentChanged)
    Q_PROPERTY(QString httpQuestion READ httpQuestion CONSTANT)
public:
    static constexpr int kHttpNoticeMs = 6000;

    // Called once per successful submission while the form exists: the
    // created source and the values that were sent.
    using CreatedCallback = std::function<void(const Source& source, const NewSourceRequest& sent)>;

    explicit SourceSetupFormModel(SourceSetupFormDependencies deps, QObject* parent = nullptr);
    ~SourceSetupFormModel() override;

    void setOnSourceCreated(CreatedCallback callback) { m_onCreated = std::move(callback); }

    bool xtreamMode() const { return m_input.xtream; }
    void setXtreamMode(bool xtream);
    QString name() const { return m_input.name; }
    void setName(const QString& value);
    QString m3uUrl() const { return m_input.m3uUrl; }
    void setM3uUrl(const QString& value);
    QString host() const { return m_input.host; }
    void setHost(const QString& value);
    QString username() const { return m_input.username; }
    void setUsername(const QString& value);
    QString password() const { return m_input.password; }
    void setPassword(const QString& value);
    QString epgUrl() const { return m_input.epgUrl; }
    void setEpgUrl(const QString& value);
    bool autoSync() const { return m_input.autoSync; }
    void setAutoSync(bool enabled);
    QString autoSyncDays() const { return m_input.autoSyncDays; }
    void setAutoSyncDays(const QString& value);
    bool passwordHidden() const { return m_passwordHidden; }
    bool submitting() const { return m_submitting; }
    QString errorText() const { return m_errorText; }
    QString progressText() const { return m_progressText; }
    bool awaitingHttpConsent() const { return m_consent != nullptr; }
    QString httpQuestion() const;

    const SourceSetupInput& input() const { return m_input; }

    // The button and the "done" keys; runs handleSubmit.
    Q_INVOKABLE void submit();
    Q_INVOKABLE void togglePasswordHidden();
    // The user's answer to the plain-HTTP question.
    Q_INVOKABLE void answerHttpFallback(bool useHttp);

    // The whole submission; a second one while one runs is ignored.
    QCoro::Task<void> handleSubmit();

Q_SIGNALS:
    void xtreamModeChanged();
    void fieldsChanged();
    void autoSyncChanged();
    void passwordHiddenChanged();
    void submittingChanged();
    void errorTextChanged();
    void progressTextChanged();
    void awaitingHttpConsentChanged();

private:
    struct Consent;

    AppLocalizations texts() const;
    void setField(QString& field, const QString& value);
    void setSubmitting(bool submitting);
    void setErrorText(const QString& text);
    void setProgressText(const QString& text);
    void failWith(const QString& text);

    SourceSetupFormDependencies m_deps;
    CreatedCallback m_onCreated;
    SourceSetupInput m_input;
    bool m_passwordHidden = true;
    bool m_submitting = false;
    QString m_errorText;
    QString m_progressText;
    std::shared_ptr<Consent> m_consent;
};

}  // namespace tavix
