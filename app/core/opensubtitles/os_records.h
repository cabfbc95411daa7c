#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>
#include <stdexcept>

namespace tavix {

// An answer of the subtitle service whose values have the wrong JSON type
// (text where a number belongs, a list where an object belongs).
class OsFormatError : public std::runtime_error {
public:
    explicit OsFormatError(const QString& what) : std::runtime_error(what.toStdString()) {}
};

// One downloadable file of a search result: the file object and the
// attributes of the item it belongs to.
struct OsSubtitleFile {
    qint64 fileId = 0;
    std::optional<QString> fileName;
    QString language = QStringLiteral("Unknown");
    std::optional<QString> languageCode;
    std::optional<QString> format;
    qint64 downloadCount = 0;
    bool forced = false;
    bool hearingImpaired = false;
    std::optional<QString> release;
    std::optional<QString> uploaderName;

    // Throws OsFormatError on a value of the wrong type.
    static OsSubtitleFile fromJson(const QJsonObject& file, const QJsonObject& attributes);
};

// The connected account's user record and quota.
struct OsUser {
    std::optional<qint64> userId;
    std::optional<QString> level;
    std::optional<bool> vip;
    qint64 allowedDownloads = 0;
    qint64 remainingDownloads = 0;
    qint64 downloadsCount = 0;
    std::optional<QDateTime> resetTimeUtc;

    // Reads the body's "data" object when it has one, else the body itself.
    static OsUser fromJson(const QJsonObject& body);
    // A copy with `remaining`, and the reset time when one is given.
    OsUser copyWith(qint64 remaining, std::optional<QDateTime> resetTime = std::nullopt) const;

    bool operator==(const OsUser&) const = default;
};

struct OsDownloadResult {
    QString link;
    qint64 remaining = 0;
    std::optional<QDateTime> resetTimeUtc;

    static OsDownloadResult fromJson(const QJsonObject& body);
};

struct OsAnonQuota {
    qint64 allowed = 0;
    qint64 remaining = 0;
    std::optional<QDateTime> resetTime;

    bool operator==(const OsAnonQuota&) const = default;
};

namespace os_json {
// Typed reads of one member; none when absent or null, OsFormatError when the
// value has another type.
std::optional<QString> text(const QJsonObject& object, const QString& key);
std::optional<qint64> integer(const QJsonObject& object, const QString& key);
std::optional<bool> boolean(const QJsonObject& object, const QString& key);
std::optional<QJsonObject> object(const QJsonObject& object, const QString& key);
// A date-time from ISO-8601 text; none when absent, not text or not valid.
std::optional<QDateTime> dateTime(const QJsonObject& object, const QString& key);
}  // namespace os_json

}  // namespace tavix
