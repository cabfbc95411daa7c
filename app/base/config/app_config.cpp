/*
 * Builds the configuration from environment variables and an optional INI file, driven by two
 * tables that tie each setting's name to a member and its checks. load() settles the folders
 * first, because the file is looked for in the configuration folder, then takes for each setting
 * the first source whose value passes. A rejected value is logged and skipped, so the next source
 * or the member's initial value applies. describe() walks the same tables, so a new row is both
 * read and shown.
 */
#include "base/config/app_config.h"
#include "base/logging/console_log.h"
#include "base/platform/web_address.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>
#include <memory>

namespace tavix {

namespace {

constexpr auto kConfigTag = "config";
constexpr auto kEnvPrefix = "TAVIX_";

struct Setting {
    const char* name;  // variable name without the prefix
    // Pointer to the member that load() writes and describe() reads.
    QString AppConfig::*field;
    bool address;  // must be an absolute http/https URL
    bool secret;   // never shown
    // Carries passwords and tokens: plain http only to this machine.
    bool private_ = false;
};

// The crash DSN is an address too, but a secret one: checked like the other
// addresses, hidden like the key.
constexpr Setting kSettings[] = {
    {"BACKEND_URL", &AppConfig::backendUrl, true, false, true},
    {"WEB_URL", &AppConfig::webUrl, true, false},
    {"COMMUNITY_URL", &AppConfig::communityUrl, true, false},
    {"CRASH_DSN", &AppConfig::crashDsn, true, true},
    {"SUBTITLES_API_KEY", &AppConfig::subtitlesApiKey, false, true},
    {"SUBTITLES_URL", &AppConfig::subtitlesUrl, true, false, true},
    {"UPDATE_MANIFEST_URL", &AppConfig::updateManifestUrl, true, false},
    {"TMDB_IMAGE_URL", &AppConfig::tmdbImageUrl, true, false},
    {"AVATAR_URL", &AppConfig::avatarUrl, true, false},
};

// Limits: positive whole numbers of `unit`.
struct NumberSetting {
    const char* name;
    qint64 AppConfig::*field;
    // Completes the warning, as in "is not a positive whole number of bytes".
    const char* unit;
};

constexpr NumberSetting kNumberSettings[] = {
    {"EPG_MAX_BYTES", &AppConfig::epgMaxBytes, "of bytes"},
    {"PLAYLIST_MAX_BYTES", &AppConfig::playlistMaxBytes, "of bytes"},
    {"LISTING_MAX_BYTES", &AppConfig::listingMaxBytes, "of bytes"},
    {"PANEL_REPLY_MAX_BYTES", &AppConfig::panelReplyMaxBytes, "of bytes"},
    {"PROVIDER_DEADLINE_SECONDS", &AppConfig::providerDeadlineSeconds, "of seconds"},
};

// BACKEND_URL is read as TAVIX_BACKEND_URL from the environment and, through fileKey(), as
// backend_url from the file.
QString envName(const Setting& setting) {
    return QLatin1String(kEnvPrefix) + QLatin1String(setting.name);
}

QString fileKey(const Setting& setting) {
    return QString::fromLatin1(setting.name).toLower();
}

// "localhost" or a loopback address (127.0.0.0/8, ::1): traffic that never
// leaves this machine.
bool isLoopbackHost(const QString& host) {
    // QHostAddress parses literal addresses and resolves no names, so this name needs its own
    // test; other host names give a null address and count as remote.
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QString folderSetting(const QProcessEnvironment& env, const char* name,
                      QStandardPaths::StandardLocation fallback) {
    // A variable holding only blanks counts as unset. A relative folder is resolved against the
    // working directory at the time of the call.
    const QString value = env.value(QLatin1String(kEnvPrefix) + QLatin1String(name)).trimmed();
    const QString folder = value.isEmpty() ? QStandardPaths::writableLocation(fallback) : value;
    return QDir::cleanPath(QDir(folder).absolutePath());
}

// A missing key comes back as an empty string, which load() treats as not set.
QString fileValue(const QSettings& file, const QString& key) {
    const QVariant value = file.value(key);
    // QSettings turns an unquoted value with commas into a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

QString shownAddress(const QString& address) {
    // Addresses may carry credentials or keys in their user part or query.
    const QUrl url(address);
    QString shown = url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
    // The mark tells that a query is present without showing its content.
    if (url.hasQuery())
        shown += QStringLiteral("?…");
    return shown;
}

}  // namespace

QString AppConfig::dataFolder(const QProcessEnvironment& env) {
    return folderSetting(env, "DATA_DIR", QStandardPaths::AppDataLocation);
}

QString AppConfig::configFolder(const QProcessEnvironment& env) {
    return folderSetting(env, "CONFIG_DIR", QStandardPaths::AppConfigLocation);
}

QString AppConfig::cacheFolder(const QProcessEnvironment& env) {
    return folderSetting(env, "CACHE_DIR", QStandardPaths::CacheLocation);
}

AppConfig AppConfig::load(const QProcessEnvironment& env) {
    AppConfig config;
    config.dataDir = dataFolder(env);
    config.configDir = configFolder(env);
    config.cacheDir = cacheFolder(env);

    // The three folders come from the environment or the platform's defaults alone; the file
    // cannot move them, since its own place depends on one of them.
    const QString filePath = QDir(config.configDir).filePath(QLatin1String(kFileName));
    std::unique_ptr<QSettings> file;
    // A missing file is an ordinary case and passes without a warning.
    if (QFileInfo(filePath).isFile()) {
        file = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
        if (file->status() != QSettings::NoError) {
            diagWarning(kConfigTag) << "could not read" << filePath << "- its settings are ignored";
            // With no file object, the loops below see empty file values, and the environment
            // still applies.
            file.reset();
        }
    }

    for (const Setting& setting : kSettings) {
        struct Source {
            QString value;
            QString label;
        };
        // The order is the precedence: the environment before the file. Both values are trimmed,
        // so blanks alone count as unset.
        const Source sources[] = {
            {env.value(envName(setting)).trimmed(), envName(setting)},
            {file ? fileValue(*file, fileKey(setting)).trimmed() : QString(),
             fileKey(setting) + QStringLiteral(" in ") + filePath},
        };
        for (const Source& source : sources) {
            if (source.value.isEmpty())
                continue;
            // Warnings name the source and leave out the value, since it may be a secret. With an
            // ftp address in the environment and an https one in the file, the first is skipped
            // here and the second is used.
            if (setting.address && !webAddress(source.value)) {
                diagWarning(kConfigTag)
                    << source.label << "is not an absolute http or https address; it is ignored";
                continue;
            }
            // The address check has already passed for the rows that set this flag, so what is not
            // https here is plain http. For localhost it is kept with a warning; for another
            // computer on the network it is dropped.
            if (setting.private_ &&
                QUrl(source.value).scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0) {
                if (!isLoopbackHost(QUrl(source.value).host())) {
                    diagWarning(kConfigTag)
                        << source.label
                        << "is not an https address and its host is not this machine; it is "
                           "ignored";
                    continue;
                }
                diagWarning(kConfigTag)
                    << source.label
                    << "is not an https address; accepted only because its host is this machine";
            }
            config.*setting.field = source.value;
            // The first accepted value ends the search, so a file value behind it is not even
            // checked.
            break;
        }
    }

    for (const NumberSetting& setting : kNumberSettings) {
        const QString envKey = QLatin1String(kEnvPrefix) + QLatin1String(setting.name);
        const QString key = QString::fromLatin1(setting.name).toLower();
        const struct {
            QString value;
            QString label;
        } sources[] = {
            {env.value(envKey).trimmed(), envKey},
            {file ? fileValue(*file, key).trimmed() : QString(), key + QStringLiteral(" in ") + filePath},
        };
        for (const auto& source : sources) {
            if (source.value.isEmpty())
                continue;
            bool ok = false;
            const qint64 number = source.value.toLongLong(&ok);
            // Text such as "10MB" or "1.5", and numbers too large for 64 bits, fail the
            // conversion; "0" and "-5" convert but are refused here. In each case the next source
            // gets its turn.
            if (!ok || number <= 0) {
                const QByteArray why =
                    QByteArray("is not a positive whole number ") + setting.unit + "; it is ignored";
                diagWarning(kConfigTag) << source.label << why.constData();
                continue;
            }
            config.*setting.field = number;
            break;
        }
    }

    // Comes after the loop, so it covers a backend address that was rejected as well as one never
    // given.
    if (config.backendUrl.isEmpty())
        config.backendUrl = QLatin1String(kDefaultBackendUrl);
    // Removes all trailing slashes, so "host//" becomes "host". Only the backend and subtitles
    // addresses are treated this way; the others keep the form they were given.
    while (config.backendUrl.endsWith(QLatin1Char('/')))
        config.backendUrl.chop(1);
    while (config.subtitlesUrl.endsWith(QLatin1Char('/')))
        config.subtitlesUrl.chop(1);
    return config;
}

QString AppConfig::describe() const {
    QStringList lines;
    for (const Setting& setting : kSettings) {
        const QString& value = this->*setting.field;
        QString shown;
        // Tested before the secret flag, so the listing tells a missing key from a hidden one.
        if (value.isEmpty()) {
            shown = QStringLiteral("(unset)");
        } else if (setting.secret) {
            shown = QStringLiteral("(set, hidden)");
        } else {
            shown = shownAddress(value);
        }
        lines << fileKey(setting) + QStringLiteral(" = ") + shown;
    }
    for (const NumberSetting& setting : kNumberSettings)
        lines << QString::fromLatin1(setting.name).toLower() + QStringLiteral(" = ") +
                     QString::number(this->*setting.field);
    lines << QStringLiteral("data_dir = ") + dataDir;
    lines << QStringLiteral("config_dir = ") + configDir;
    return lines.join(QLatin1Char('\n'));
}

QDebug operator<<(QDebug debug, const AppConfig& config) {
    // Restores the stream's quoting when the function returns. Without noquote(), the text would
    // be printed in quotes with its line breaks escaped.
    const QDebugStateSaver saver(debug);
    debug.noquote() << config.describe();
    return debug;
}

}  // namespace tavix
