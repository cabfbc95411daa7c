/*
 * Runs the subtitle search sheet on two coroutines, search() and runDownload(). A search names no
 * language: its results are kept whole, the language list is derived from them, and filter() picks
 * the rows to show, so switching language needs no new request. Both coroutines can outlast the
 * sheet, so after awaiting they check that the model still exists and is still shown before
 * touching it. Quota figures are read live from the account, whose changes are passed on as
 * quotaChanged.
 */
#include "core/opensubtitles/subtitle_search_sheet_model.h"

#include "base/async/spawn.h"
#include "core/api/request_error.h"
#include "core/opensubtitles/subtitle_language_names.h"

namespace tavix {

namespace {

QString osSearchFailedText() {
    //% "Search failed. Check your connection and try again."
    return qtTrId("os_search_failed");
}

// An exception_ptr can be inspected only by rethrowing it. Cancellation may arrive as a
// RequestError of kind Cancelled or as a CancelledError, and both must be recognised, or closing
// the sheet would count as a failure.
bool osIsCancellation(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const RequestError& e) {
        return e.kind() == RequestError::Kind::Cancelled;
    } catch (const CancelledError&) {
        return true;
    } catch (...) {
        return false;
    }
}

// What a failed download says of itself, for telling the quota apart: the
// status and the service's answer, never the request's address, whose port
// or path may hold any digits.
QString osDownloadFailureFacts(std::exception_ptr error) {
    // A refused request gives text such as "406" followed by the answer's body. With neither
    // status nor answer the text is empty, which downloadErrorText() turns into the general
    // failure message.
    try {
        std::rethrow_exception(error);
    } catch (const RequestError& e) {
        QString facts = e.status() ? QString::number(*e.status()) : QString();
        if (e.response())
            facts += QLatin1Char(' ') + QString::fromUtf8(e.response()->body);
        return facts;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return {};
    }
}

}  // namespace

// Without an account the client stays null, and a search or download then ends in its usual
// failure path. The selected language is read from m_request, not from the moved-from parameter,
// which relies on m_request being declared first.
SubtitleSearchSheetModel::SubtitleSearchSheetModel(SubtitleSearchRequest request,
                                                   OpenSubtitlesNotifier* account,
                                                   std::shared_ptr<OpenSubtitlesSubStorage> files,
                                                   OnLoaded onLoaded, QObject* parent)
    : QObject(parent),
      m_request(std::move(request)),
      m_account(account),
      m_client(account ? account->client() : nullptr),
      m_files(std::move(files)),
      m_onLoaded(std::move(onLoaded)),
      m_selectedLanguage(m_request.preferredLanguage.value_or(QLatin1String(kDefaultLanguage))) {
    if (m_account)
        connect(m_account, &NotifierBase::changed, this, &SubtitleSearchSheetModel::quotaChanged);
}

// Cancels whatever is still running. A coroutine suspended at this point later finds its QPointer
// null and leaves the model alone.
SubtitleSearchSheetModel::~SubtitleSearchSheetModel() {
    close();
}

void SubtitleSearchSheetModel::open() {
    if (m_opened)
        return;
    m_opened = true;
    spawn(search(), QStringLiteral("subtitle search"));
}

void SubtitleSearchSheetModel::retry() {
    // Not bound by the once-only flag of open(), so it can run again after each failure.
    if (m_shown)
        spawn(search(), QStringLiteral("subtitle search"));
}

void SubtitleSearchSheetModel::toggleForced() {
    if (!m_shown)
        return;
    m_forcedOnly = !m_forcedOnly;
    Q_EMIT changed();
    // The forced flag is part of the request, so the results in hand cannot answer for the new
    // setting and the service is asked again.
    spawn(search(), QStringLiteral("subtitle search"));
}

void SubtitleSearchSheetModel::selectLanguage(const QString& code) {
    if (!m_shown || code == m_selectedLanguage)
        return;
    m_selectedLanguage = code;
    // Works on the results already held. The rows must be rebuilt before changed() is emitted,
    // since its listeners read them.
    filter();
    Q_EMIT changed();
}

void SubtitleSearchSheetModel::close() {
    if (!m_shown)
        return;
    // Nothing sets this back to true, so a closed model stays closed and a second call, such as
    // the destructor's, does nothing.
    m_shown = false;
    if (m_searchCancel)
        m_searchCancel->cancel();
    if (m_downloadCancel)
        m_downloadCancel->cancel();
}

QString SubtitleSearchSheetModel::languageKey(const OsSubtitleFile& file) {
    return file.languageCode.value_or(file.language).toLower();
}

QString SubtitleSearchSheetModel::downloadFailureText(std::exception_ptr failure) {
    return downloadErrorText(osDownloadFailureFacts(std::move(failure)));
}

QString SubtitleSearchSheetModel::downloadErrorText(const QString& failure) {
    // Plain case-sensitive substring tests: "406 {}" gives the quota text, while "500 {}" gives
    // the general one.
    if (failure.contains(QLatin1String("quota")) || failure.contains(QLatin1String("406")) ||
        failure.contains(QLatin1String("remaining"))) {
        //% "Download quota exceeded. Connect your OpenSubtitles account in Settings for more downloads
        //(20/day free)."
        return qtTrId("os_download_quota_exceeded");
    }
    //% "Download failed. Check your connection and try again."
    return qtTrId("os_download_failed");
}

QCoro::Task<void> SubtitleSearchSheetModel::search() {
    // Stops the search before this one, so that only the newest can fill the list.
    if (m_searchCancel)
        m_searchCancel->cancel();
    const CancelToken cancel;
    m_searchCancel = cancel;
    m_loading = true;
    m_error.clear();
    // Emptied before changed() is emitted, so old rows do not show while the new search is
    // loading.
    m_results.clear();
    m_languages.clear();
    m_filtered.clear();
    Q_EMIT changed();

    QPointer<SubtitleSearchSheetModel> self(this);
    std::exception_ptr failure;
    QList<OsSubtitleFile> results;
    try {
        // Thrown inside the try, so a missing client shows the same error text as a failed
        // request.
        if (!m_client)
            throw std::runtime_error("no subtitle client");
        results = co_await m_client->searchSubtitles(m_request.tmdbId, m_request.season, m_request.episode,
                                                     m_forcedOnly ? std::optional<bool>(true) : std::nullopt,
                                                     cancel);
    } catch (...) {
        failure = std::current_exception();
    }
    // The order matters: self is tested before any member is read. The run checks its own token
    // because m_searchCancel may by now belong to a newer search. A superseded run leaves
    // m_loading alone, since the newer search is still using it.
    if (!self || !m_shown || cancel.isCancelled() || (failure && osIsCancellation(failure)))
        co_return;
    if (failure) {
        m_error = osSearchFailedText();
        m_loading = false;
        Q_EMIT changed();
        co_return;
    }
    m_results = std::move(results);
    buildLanguages();
    const bool selectedListed = std::any_of(m_languages.cbegin(), m_languages.cend(), [&](const auto& pair) {
        return pair.first == m_selectedLanguage;
    });
    // A choice that has results is kept. With "fr" selected and only "en" and "de" found, the
    // selection moves to "en". When nothing was found the choice stays, ready for the next search.
    if (!m_languages.isEmpty() && !selectedListed)
        m_selectedLanguage = m_languages.first().first;
    filter();
    m_loading = false;
    Q_EMIT changed();
}

// Languages appear in the order of their first file: en, fr, en gives en, fr. A code without a
// known name is shown in upper case, "xx" as "XX".
void SubtitleSearchSheetModel::buildLanguages() {
    m_languages.clear();
    for (const OsSubtitleFile& file : std::as_const(m_results)) {
        const QString code = languageKey(file);
        const bool known = std::any_of(m_languages.cbegin(), m_languages.cend(),
                                       [&](const auto& pair) { return pair.first == code; });
        if (!known)
            m_languages.append({code, subtitle_languages::nameOf(code).value_or(code.toUpper())});
    }
}

void SubtitleSearchSheetModel::filter() {
    m_filtered.clear();
    for (const OsSubtitleFile& file : std::as_const(m_results)) {
        if (languageKey(file) == m_selectedLanguage)
            m_filtered.append(file);
    }
}

void SubtitleSearchSheetModel::download(const QString& fileId) {
    // A repeated tap on the file already being fetched is ignored.
    if (!m_shown || m_downloadingFileId == fileId)
        return;
    // Only files listed under the selected language can be downloaded, and an id that is not among
    // them is ignored.
    const auto file = std::find_if(m_filtered.cbegin(), m_filtered.cend(), [&](const OsSubtitleFile& f) {
        return QString::number(f.fileId) == fileId;
    });
    if (file == m_filtered.cend())
        return;
    // The file is passed by value, so the coroutine keeps its own copy when a new search or filter
    // empties m_filtered.
    spawn(runDownload(*file), QStringLiteral("subtitle download"));
}

QCoro::Task<void> SubtitleSearchSheetModel::runDownload(OsSubtitleFile file) {
    m_downloadingFileId = QString::number(file.fileId);
    Q_EMIT changed();
    const CancelToken cancel;
    m_downloadCancel = cancel;

    // The services outlive the sheet: a download that got as far as the
    // saved file still registers it and reports the quota.
    const std::shared_ptr<OpenSubtitlesClient> client = m_client;
    const std::shared_ptr<OpenSubtitlesSubStorage> files = m_files;
    const QPointer<OpenSubtitlesNotifier> account = m_account;
    const QString channelId = m_request.channelId;
    // A file without a code is stored under the language selected when its download starts.
    const QString languageCode = file.languageCode.value_or(m_selectedLanguage);
    const OnLoaded onLoaded = m_onLoaded;
    QPointer<SubtitleSearchSheetModel> self(this);

    std::exception_ptr failure;
    std::optional<OsStoredSubtitle> saved;
    try {
        if (!client || !files)
            throw std::runtime_error("no subtitle service");
        // The first request yields only a link and the new quota, and the second fetches the bytes
        // from that link. Both can be cancelled.
        const OsDownloadResult answer = co_await client->requestDownload(file.fileId, cancel);
        const QByteArray bytes = co_await client->downloadFileBytes(answer.link, cancel);
        // Lowered because pathFor() compares exactly: "VTT" must become "vtt" to get its
        // extension.
        const QString format = file.format.value_or(QStringLiteral("srt")).toLower();
        // Takes no cancel token, so closing the sheet during the save does not interrupt it.
        saved = co_await files->save(bytes, channelId, file.fileId, file.fileName, format, languageCode);
        if (account)
            co_await account->onDownloadCompleted(answer.remaining, answer.resetTimeUtc);
    } catch (...) {
        failure = std::current_exception();
    }
    const bool shown = self && m_shown;
    if (shown) {
        // Without a failure the save has completed, so saved holds a value here.
        if (!failure) {
            if (onLoaded)
                onLoaded(saved->filePath, languageCode);
            Q_EMIT closeRequested();
        } else if (!osIsCancellation(failure)) {
            Q_EMIT downloadFailed(downloadFailureText(failure));
        }
    }
    // Tested again instead of reusing shown, because onLoaded or a slot of the signals above may
    // have closed or destroyed the model.
    if (self && m_shown) {
        m_downloadingFileId.reset();
        Q_EMIT changed();
    }
}

QVariantList SubtitleSearchSheetModel::languages() const {
    QVariantList list;
    for (const auto& [code, label] : m_languages)
        list.append(QVariantMap{{QStringLiteral("code"), code}, {QStringLiteral("label"), label}});
    return list;
}

// Gives -1 when the selection is not listed, as happens while a search has the languages cleared.
int SubtitleSearchSheetModel::selectedLanguageIndex() const {
    for (qsizetype i = 0; i < m_languages.size(); ++i) {
        if (m_languages.at(i).first == m_selectedLanguage)
            return int(i);
    }
    return -1;
}

QVariantList SubtitleSearchSheetModel::rows() const {
    QVariantList list;
    for (const OsSubtitleFile& file : m_filtered) {
        //% "Subtitle %1"
        const QString title = file.fileName.value_or(
            file.release.value_or(qtTrId("os_subtitle_fallback_title").arg(file.fileId)));
        list.append(QVariantMap{
            {QStringLiteral("fileId"), QString::number(file.fileId)},
            {QStringLiteral("title"), title},
            {QStringLiteral("forced"), file.forced},
            {QStringLiteral("hearingImpaired"), file.hearingImpaired},
            {QStringLiteral("uploader"), file.uploaderName.value_or(QString())},
        });
    }
    return list;
}

bool SubtitleSearchSheetModel::connected() const {
    return m_account && m_account->state().isLoggedIn;
}

// When connected but without a user record, this gives 20, which keeps quotaLow() false until real
// figures arrive. Without an account it gives 0, which counts as low.
int SubtitleSearchSheetModel::quotaRemaining() const {
    if (!m_account)
        return 0;
    const OsAuthState& state = m_account->state();
    if (state.isLoggedIn)
        return int(state.user ? state.user->remainingDownloads : kConnectedQuotaUnknown);
    return int(state.anonRemaining);
}

// Makes the same choices as quotaRemaining(), so both figures describe the same quota: connected
// without a user record reads as 20 of 20.
int SubtitleSearchSheetModel::quotaAllowed() const {
    if (!m_account)
        return 0;
    const OsAuthState& state = m_account->state();
    if (state.isLoggedIn)
        return int(state.user ? state.user->allowedDownloads : kConnectedQuotaUnknown);
    return int(state.anonAllowed);
}

}  // namespace tavix
