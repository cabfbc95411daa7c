#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/async/async_mutex.h"
#include "base/storage/preference_store.h"
#include "base/time/clock.h"

namespace tavix {

// One subtitle file downloaded from the subtitle service.
struct OsStoredSubtitle {
    QString channelId;
    QString languageCode;
    QString filePath;
    QString format = QStringLiteral("srt");
    std::optional<QString> fileName;
    std::optional<qint64> fileId;
    QDateTime downloadedAt;

    QJsonObject toJson() const;
    // Throws on a missing channelId, languageCode or filePath, or a value of
    // the wrong type.
    static OsStoredSubtitle fromJson(const QJsonObject& json);
};

// The downloaded subtitle files ("subtitles" in the documents folder) and the
// registry of the newest one per channel and language ("os_sub_registry").
// File names are built here from the channel id and the language code, never
// from the service's file name, and stay inside the folder. Saves run one
// after another so that two downloads ending together both stay registered.
class OpenSubtitlesSubStorage {
public:
    static constexpr auto kRegistryKey = "os_sub_registry";
    static constexpr auto kFolderName = "subtitles";

    OpenSubtitlesSubStorage(QString documentsFolder, std::shared_ptr<PreferenceStore> preferences,
                            std::shared_ptr<Clock> clock);

    // Writes the file and registers it; throws when the folder, the file or
    // the registry cannot be written (a written file stays then).
    QCoro::Task<OsStoredSubtitle> save(QByteArray bytes, QString channelId, std::optional<qint64> fileId,
                                       std::optional<QString> fileName, QString format, QString languageCode);
    // The path save() writes to; makes the folder. Throws when it cannot.
    QString pathFor(const QString& channelId, const QString& format, const QString& languageCode) const;

    // The registry as stored; empty when it cannot be read.
    QHash<QString, OsStoredSubtitle> readRegistry() const;

    // Every character other than A-Z, a-z, 0-9 and "-" becomes "_".
    static QString safeNamePart(const QString& text);

private:
    QString subtitlesFolder() const;

    QString m_documentsFolder;
    std::shared_ptr<PreferenceStore> m_preferences;
    std::shared_ptr<Clock> m_clock;
    AsyncMutex m_saving;
};

}  // namespace tavix
