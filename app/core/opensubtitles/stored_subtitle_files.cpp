/*
 * Stores downloaded subtitles as files in one folder and records them in a JSON registry kept as a
 * single preference string. A save works out the path, writes the bytes on a worker thread, and
 * only then reads the registry, adds its entry and writes the whole text back. One mutex covers
 * that entire sequence. Reading the registry is all or nothing, so one bad entry makes it count as
 * empty.
 */
#include "core/opensubtitles/stored_subtitle_files.h"

#include <QDir>
#include <QJsonDocument>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>
#include <stdexcept>

#include <qcoro/qcorofuture.h>

#include "base/storage/private_files.h"
#include "core/opensubtitles/os_records.h"

namespace tavix {

namespace {

// Keeps the key in the JSON with a null value, which os_json reads back as none, so an empty
// optional survives the round trip.
QJsonValue osTextOrNull(const std::optional<QString>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// Null counts as missing here. A value of another type has already thrown inside os_json::text.
QString osRequiredText(const QJsonObject& json, const QString& key) {
    const std::optional<QString> value = os_json::text(json, key);
    if (!value)
        throw OsFormatError(QStringLiteral("stored subtitle without \"%1\"").arg(key));
    return *value;
}

// Off the event loop: the bytes reach the disk before the entry is made.
QString writeSubtitleFile(const QString& path, const QByteArray& bytes) {
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an earlier subtitle at this path intact.
    QSaveFile file(path);
    // An empty result means success to the caller, so a failure without an error text needs the
    // substitute "write failed".
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString().isEmpty() ? QStringLiteral("write failed") : file.errorString();
    return {};
}

}  // namespace

QJsonObject OsStoredSubtitle::toJson() const {
    return QJsonObject{
        {QStringLiteral("channelId"), channelId},
        {QStringLiteral("languageCode"), languageCode},
        {QStringLiteral("filePath"), filePath},
        {QStringLiteral("format"), format},
        {QStringLiteral("fileName"), osTextOrNull(fileName)},
        {QStringLiteral("fileId"), fileId ? QJsonValue(*fileId) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("downloadedAt"), downloadedAt.toString(Qt::ISODateWithMs)},
    };
}

OsStoredSubtitle OsStoredSubtitle::fromJson(const QJsonObject& json) {
    OsStoredSubtitle entry;
    entry.channelId = osRequiredText(json, QStringLiteral("channelId"));
    entry.languageCode = osRequiredText(json, QStringLiteral("languageCode"));
    entry.filePath = osRequiredText(json, QStringLiteral("filePath"));
    entry.format = os_json::text(json, QStringLiteral("format")).value_or(QStringLiteral("srt"));
    entry.fileName = os_json::text(json, QStringLiteral("fileName"));
    entry.fileId = os_json::integer(json, QStringLiteral("fileId"));
    // A missing or unreadable time becomes the epoch instead of an error, so the entry, and with
    // it the whole registry, still loads.
    entry.downloadedAt = os_json::dateTime(json, QStringLiteral("downloadedAt"))
                             .value_or(QDateTime::fromSecsSinceEpoch(0).toLocalTime());
    return entry;
}

OpenSubtitlesSubStorage::OpenSubtitlesSubStorage(QString documentsFolder,
                                                 std::shared_ptr<PreferenceStore> preferences,
                                                 std::shared_ptr<Clock> clock)
    : m_documentsFolder(std::move(documentsFolder)),
      m_preferences(std::move(preferences)),
      m_clock(std::move(clock)) {}

// Letters outside ASCII are replaced too, as are dots and slashes: "a/b.é" becomes "a_b__".
QString OpenSubtitlesSubStorage::safeNamePart(const QString& text) {
    QString safe = text;
    for (QChar& c : safe) {
        const bool kept =
            (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-';
        if (!kept)
            c = u'_';
    }
    return safe;
}

QString OpenSubtitlesSubStorage::subtitlesFolder() const {
    return QDir(m_documentsFolder).filePath(QLatin1String(kFolderName));
}

QString OpenSubtitlesSubStorage::pathFor(const QString& channelId, const QString& format,
                                         const QString& languageCode) const {
    const QString folder = subtitlesFolder();
    // An empty documents folder is refused before anything is created, because the relative path
    // "subtitles" would land in the process's current directory.
    if (m_documentsFolder.isEmpty() || !private_files::ensureSubFolder(folder))
        throw std::runtime_error("the subtitles folder cannot be made");
    // The comparison is exact, so callers pass lower case. Every format other than "vtt" gets the
    // srt extension. Channel "ch:1" with language "pt-br" and format "vtt" gives "ch_1_pt-br.vtt".
    const QString extension = format == QLatin1String("vtt") ? QStringLiteral("vtt") : QStringLiteral("srt");
    // Built only from sanitised parts: no separator or ".." can leave the folder.
    const QString name = safeNamePart(channelId) + QLatin1Char('_') + safeNamePart(languageCode) +
                         QLatin1Char('.') + extension;
    return QDir(folder).filePath(name);
}

QHash<QString, OsStoredSubtitle> OpenSubtitlesSubStorage::readRegistry() const {
    QHash<QString, OsStoredSubtitle> registry;
    const std::optional<QString> text = m_preferences->getString(QLatin1String(kRegistryKey));
    if (!text)
        return registry;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
    // Text that is not a JSON object counts as an empty registry, so the next save starts it
    // afresh with just its own entry.
    if (!document.isObject())
        return {};
    // OsStoredSubtitle::fromJson throws on a missing or mistyped member. Catching it outside the
    // loop drops the entries read so far as well, so no partial registry is returned.
    try {
        const QJsonObject object = document.object();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!it.value().isObject())
                return {};
            registry.insert(it.key(), OsStoredSubtitle::fromJson(it.value().toObject()));
        }
    } catch (const std::exception&) {
        return {};
    }
    return registry;
}

QCoro::Task<OsStoredSubtitle> OpenSubtitlesSubStorage::save(QByteArray bytes, QString channelId,
                                                            std::optional<qint64> fileId,
                                                            std::optional<QString> fileName, QString format,
                                                            QString languageCode) {
    // The lock is held across the awaits inside. Without it, two saves could read the same
    // registry and the later write would drop the other's entry. Capturing by reference works
    // because the parameters are held by value in this coroutine's frame, which lives until the
    // inner task ends.
    co_return co_await m_saving.protect([&]() -> QCoro::Task<OsStoredSubtitle> {
        const QString path = pathFor(channelId, format, languageCode);
        const QString writeError = co_await QtConcurrent::run(writeSubtitleFile, path, bytes);
        // Thrown before the registry is touched, so no entry is made for bytes that were not
        // written.
        if (!writeError.isEmpty())
            throw std::runtime_error(("the subtitle file cannot be written: " + writeError).toStdString());
        OsStoredSubtitle entry{
            .channelId = channelId,
            .languageCode = languageCode,
            .filePath = path,
            .format = format,
            .fileName = fileName,
            .fileId = fileId,
            .downloadedAt = m_clock->now().toLocalTime(),
        };
        QHash<QString, OsStoredSubtitle> registry = readRegistry();
        // The key uses the unsanitised id and code, such as "c1:fr". Inserting under an existing
        // key replaces the older entry, which keeps one per channel and language.
        registry.insert(channelId + QLatin1Char(':') + languageCode, entry);
        QJsonObject object;
        for (auto it = registry.cbegin(); it != registry.cend(); ++it)
            object.insert(it.key(), it.value().toJson());
        const QString text = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
        auto writing = m_preferences->setString(QLatin1String(kRegistryKey), text);
        // A false result means the preference was not stored. The subtitle file is already on disk
        // by then and is left there.
        if (!co_await writing)
            throw std::runtime_error("the subtitle registry cannot be written");
        co_return entry;
    });
}

}  // namespace tavix
