#pragma once

#include <exception>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/async/cancel_token.h"
#include "core/opensubtitles/open_subtitles_account.h"
#include "core/opensubtitles/os_records.h"
#include "core/opensubtitles/stored_subtitle_files.h"
#include "core/opensubtitles/subtitle_search_request.h"

namespace tavix {

// The subtitle search sheet: searches the service for the title, lists the
// files of one language at a time, downloads the chosen one, stores it and
// hands its path to `onLoaded`. close() (the sheet going away) cancels the
// running search and the last download; nothing is reported after it.
class SubtitleSearchSheetModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QVariantList languages READ languages NOTIFY changed)
    Q_PROPERTY(QString selectedLanguage READ selectedLanguage NOTIFY changed)
    Q_PROPERTY(int selectedLanguageIndex READ selectedLanguageIndex NOTIFY changed)
    Q_PROPERTY(bool forcedOnly READ forcedOnly NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QString downloadingFileId READ downloadingFileId NOTIFY changed)
    Q_PROPERTY(bool connected READ connected NOTIFY quotaChanged)
    Q_PROPERTY(int quotaRemaining READ quotaRemaining NOTIFY quotaChanged)
    Q_PROPERTY(int quotaAllowed READ quotaAllowed NOTIFY quotaChanged)
    Q_PROPERTY(bool quotaLow READ quotaLow NOTIFY quotaChanged)
public:
    static constexpr auto kDefaultLanguage = "fr";
    static constexpr int kConnectedQuotaUnknown = 20;

    using OnLoaded = std::function<void(QString path, QString languageCode)>;

    SubtitleSearchSheetModel(SubtitleSearchRequest request, OpenSubtitlesNotifier* account,
                             std::shared_ptr<OpenSubtitlesSubStorage> files, OnLoaded onLoaded,
                             QObject* parent = nullptr);
    ~SubtitleSearchSheetModel() override;

    // The first search; once.
    Q_INVOKABLE void open();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void selectLanguage(const QString& code);
    Q_INVOKABLE void toggleForced();
    // Starts the download of the listed file of that id (text, as the rows carry it).
    Q_INVOKABLE void download(const QString& fileId);
    Q_INVOKABLE void close();

    bool loading() const { return m_loading; }
    QString errorText() const { return m_error; }
    QVariantList languages() const;
    QString selectedLanguage() const { return m_selectedLanguage; }
    int selectedLanguageIndex() const;
    bool forcedOnly() const { return m_forcedOnly; }
    QVariantList rows() const;
    QString downloadingFileId() const { return m_downloadingFileId.value_or(QString()); }
    bool connected() const;
    int quotaRemaining() const;
    int quotaAllowed() const;
    bool quotaLow() const { return quotaRemaining() <= 2; }
    bool isShown() const { return m_shown; }
    const QList<OsSubtitleFile>& filteredResults() const { return m_filtered; }

    // The code a file is listed under: its code, else its language, in lower case.
    static QString languageKey(const OsSubtitleFile& file);
    // "Download quota exceeded…" when the failure's text names the quota.
    static QString downloadErrorText(const QString& failure);
    // The same, for a failed download: told from its status and the
    // service's answer, not from the request's address.
    static QString downloadFailureText(std::exception_ptr failure);

    // The search and the download as tasks (tests await them).
    QCoro::Task<void> search();
    QCoro::Task<void> runDownload(OsSubtitleFile file);

Q_SIGNALS:
    void changed();
    void quotaChanged();
    // A failed download: the snack-bar text, shown for 5 s.
    void downloadFailed(const QString& message);
    // After a successful download: the sheet closes itself.
    void closeRequested();

private:
    void buildLanguages();
    void filter();

    SubtitleSearchRequest m_request;
    QPointer<OpenSubtitlesNotifier> m_account;
    std::shared_ptr<OpenSubtitlesClient> m_client;
    std::shared_ptr<OpenSubtitlesSubStorage> m_files;
    OnLoaded m_onLoaded;

    QList<OsSubtitleFile> m_results;
    QList<std::pair<QString, QString>> m_languages;
    QList<OsSubtitleFile> m_filtered;
    bool m_loading = false;
    QString m_error;
    QString m_selectedLanguage;
    bool m_forcedOnly = false;
    std::optional<QString> m_downloadingFileId;
    std::optional<CancelToken> m_searchCancel;
    std::optional<CancelToken> m_downloadCancel;
    bool m_opened = false;
    bool m_shown = true;
};

}  // namespace tavix
