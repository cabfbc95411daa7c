#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <optional>

#include "fakes/http/fake_http_server.h"

namespace tavix::fakes {

// A stand-in for the subtitle service's REST API on 127.0.0.1, under "/api/v1":
// GET /subtitles (the pages below, "page" absent for page 1), POST /download
// (a link to GET /files/<id>), POST /login, DELETE /logout and GET /infos/user.
// Tests change the public members or replace routes through server().
class FakeSubtitleService {
public:
    static constexpr auto kApiKey = "fakeSubtitleApiKey00000000000000";

    // One search result item: its attributes, with the files inside.
    static QJsonObject item(const QString& language, qint64 downloads, const QJsonArray& files,
                            const QJsonObject& extra = {});
    static QJsonObject file(qint64 fileId, const QString& fileName);

    FakeSubtitleService();

    [[nodiscard]] bool start(quint16 port = 0);
    FakeHttpServer& server() { return m_server; }
    // "http://127.0.0.1:PORT/api/v1"
    QString apiUrl() const;
    QString fileUrl(qint64 fileId) const;

    // The "data" list of each page, page 1 first.
    QList<QJsonArray> pages;
    // "total_pages" of page 1; none leaves it out.
    std::optional<qint64> totalPages;
    // The bytes GET /files/<id> answers (404 for an id not listed).
    QHash<qint64, QByteArray> fileBytes;
    // What POST /download reports.
    qint64 remaining = 4;
    QString resetTimeUtc = QStringLiteral("2030-01-01T00:00:00Z");
    // An error status for POST /download (406: quota used up), 0 for none.
    int downloadStatus = 0;
    // Accepted sign-in and its answer.
    QString username = QStringLiteral("viewer");
    QString password = QStringLiteral("secret-pass");
    QString token = QStringLiteral("fake-os-token");
    qint64 allowedDownloads = 20;
    qint64 remainingDownloads = 18;

private:
    FakeResponse search(const RecordedRequest& request) const;
    FakeResponse download(const RecordedRequest& request) const;
    FakeResponse login(const RecordedRequest& request) const;
    FakeResponse user(const RecordedRequest& request) const;
    bool authorised(const RecordedRequest& request) const;
    QJsonObject userObject() const;

    FakeHttpServer m_server;
};

}  // namespace tavix::fakes
