/*
 * Turns the subtitle service's JSON into plain records. The os_json readers fetch one member each
 * and treat a missing key and an explicit null alike, while the fromJson methods choose per field
 * between a default and an empty optional. Except for dateTime, a reader throws OsFormatError on a
 * value of the wrong type, which abandons the whole record. The stored subtitle registry is read
 * back through the same readers.
 */
#include "core/opensubtitles/os_records.h"

#include <QJsonValue>
#include <cmath>

namespace tavix {

namespace os_json {

namespace {

[[noreturn]] void osWrongType(const QString& key, const char* expected) {
    throw OsFormatError(QStringLiteral("OpenSubtitles: \"%1\" is not %2").arg(key, QLatin1String(expected)));
}

// A missing key reads as undefined and an explicit null as null. Both must be caught before the
// type checks, which would throw on either.
bool osIsAbsent(const QJsonValue& value) {
    return value.isUndefined() || value.isNull();
}

}  // namespace

std::optional<QString> text(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    if (osIsAbsent(value))
        return std::nullopt;
    if (!value.isString())
        osWrongType(key, "text");
    return value.toString();
}

std::optional<qint64> integer(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    if (osIsAbsent(value))
        return std::nullopt;
    // JSON has one number type, so 3 and 3.7 both pass and give 3, and -3.7 gives -3. The text "3"
    // throws.
    if (!value.isDouble())
        osWrongType(key, "a number");
    // Fractional counts are cut toward zero.
    return qint64(std::trunc(value.toDouble()));
}

std::optional<bool> boolean(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    if (osIsAbsent(value))
        return std::nullopt;
    if (!value.isBool())
        osWrongType(key, "a boolean");
    return value.toBool();
}

std::optional<QJsonObject> object(const QJsonObject& parent, const QString& key) {
    const QJsonValue value = parent.value(key);
    if (osIsAbsent(value))
        return std::nullopt;
    if (!value.isObject())
        osWrongType(key, "an object");
    return value.toObject();
}

// More lenient than the other readers: a time that is not text or does not parse gives none, so it
// costs only this field and not the record.
std::optional<QDateTime> dateTime(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    // Text ending in "Z" is read as UTC, while text without an offset is taken as local time.
    const QDateTime parsed = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

}  // namespace os_json

OsSubtitleFile OsSubtitleFile::fromJson(const QJsonObject& file, const QJsonObject& attributes) {
    OsSubtitleFile result;
    result.fileId = os_json::integer(file, QStringLiteral("file_id")).value_or(0);
    result.fileName = os_json::text(file, QStringLiteral("file_name"));
    result.languageCode = os_json::text(attributes, QStringLiteral("language"));
    // This holds the code itself, not a language name. "Unknown" appears only when the attributes
    // carry no code.
    result.language = result.languageCode.value_or(QStringLiteral("Unknown"));
    result.format = os_json::text(attributes, QStringLiteral("format"));
    result.downloadCount = os_json::integer(attributes, QStringLiteral("download_count")).value_or(0);
    result.forced = os_json::boolean(attributes, QStringLiteral("forced")).value_or(false);
    result.hearingImpaired = os_json::boolean(attributes, QStringLiteral("hearing_impaired")).value_or(false);
    result.release = os_json::text(attributes, QStringLiteral("release"));
    // A missing or null uploader just leaves the name empty, but one that is not an object throws.
    if (const auto uploader = os_json::object(attributes, QStringLiteral("uploader")))
        result.uploaderName = os_json::text(*uploader, QStringLiteral("name"));
    return result;
}

OsUser OsUser::fromJson(const QJsonObject& body) {
    const QJsonObject source = os_json::object(body, QStringLiteral("data")).value_or(body);
    OsUser user;
    user.userId = os_json::integer(source, QStringLiteral("user_id"));
    user.level = os_json::text(source, QStringLiteral("level"));
    user.vip = os_json::boolean(source, QStringLiteral("vip"));
    // A missing count becomes 0 and cannot be told from a real zero afterwards. The id, level and
    // vip flag above stay empty instead.
    user.allowedDownloads = os_json::integer(source, QStringLiteral("allowed_downloads")).value_or(0);
    user.remainingDownloads = os_json::integer(source, QStringLiteral("remaining_downloads")).value_or(0);
    user.downloadsCount = os_json::integer(source, QStringLiteral("downloads_count")).value_or(0);
    user.resetTimeUtc = os_json::dateTime(source, QStringLiteral("reset_time_utc"));
    return user;
}

OsUser OsUser::copyWith(qint64 remaining, std::optional<QDateTime> resetTime) const {
    OsUser copy = *this;
    copy.remainingDownloads = remaining;
    // Passing no time keeps the known one rather than erasing it.
    if (resetTime)
        copy.resetTimeUtc = resetTime;
    return copy;
}

OsDownloadResult OsDownloadResult::fromJson(const QJsonObject& body) {
    const QJsonObject source = os_json::object(body, QStringLiteral("data")).value_or(body);
    OsDownloadResult result;
    result.link = os_json::text(source, QStringLiteral("link")).value_or(QString());
    // The count and the reset time come from the outer body even when the link was found in
    // "data": {"data":{"link":"x"},"remaining":3} gives link x and 3 remaining.
    result.remaining = os_json::integer(body, QStringLiteral("remaining")).value_or(0);
    result.resetTimeUtc = os_json::dateTime(body, QStringLiteral("reset_time_utc"));
    return result;
}

}  // namespace tavix
