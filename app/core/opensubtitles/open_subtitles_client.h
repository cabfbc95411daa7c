#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/async/cancel_token.h"
#include "base/time/clock.h"
#include "core/opensubtitles/open_subtitles_storage.h"
#include "core/opensubtitles/os_records.h"

namespace tavix {

class HttpClient;

// Client of the subtitle service's REST API. Failures are RequestErrors of
// the HTTP client (a cancellation is one of kind Cancelled), OsFormatError
// for answers of the wrong shape, and std::runtime_error for login refusals
// and refused download links.
class OpenSubtitlesClient {
public:
    struct Settings {
        // The API base, e.g. "https://host/api/v1"; empty: every call fails.
        QString baseUrl;
        QString apiKey;
        std::shared_ptr<Clock> clock;
    };

    static constexpr int kMaxSearchPages = 20;
    // A subtitle file is text of a few hundred kilobytes; anything far larger
    // is not one.
    static constexpr qint64 kMaxFileBytes = 8 * 1024 * 1024;

    OpenSubtitlesClient(Settings settings, std::shared_ptr<OpenSubtitlesStorage> storage);
    ~OpenSubtitlesClient();

    QCoro::Task<QList<OsSubtitleFile>> searchSubtitles(qint64 tmdbId, std::optional<int> season,
                                                       std::optional<int> episode, std::optional<bool> forced,
                                                       CancelToken cancel);
    QCoro::Task<OsDownloadResult> requestDownload(qint64 fileId, CancelToken cancel);
    // Only http and https links are fetched.
    QCoro::Task<QByteArray> downloadFileBytes(QString link, CancelToken cancel);
    QCoro::Task<OsUser> login(QString username, QString password);
    QCoro::Task<void> logout();
    QCoro::Task<std::optional<OsUser>> fetchUser();
    void dispose();

    const std::shared_ptr<OpenSubtitlesStorage>& storage() const { return m_storage; }

private:
    void ensureConfigured() const;
    QCoro::Task<QList<QPair<QByteArray, QByteArray>>> authorization();

    Settings m_settings;
    std::shared_ptr<OpenSubtitlesStorage> m_storage;
    std::unique_ptr<HttpClient> m_http;
};

}  // namespace tavix
