// Settings from the environment and the optional tavix.conf, as a table of
// start-up situations. Every case runs with its own config folder.

#include <gtest/gtest.h>

#include <QScopeGuard>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <optional>

#include "base/config/app_config.h"
#include "message_capture.h"

namespace tavix {
namespace {

using test::MessageCapture;

const QString kDsn = QStringLiteral("https://0a1b2c3dPUBLICKEY@crash.example.org/42");
const QString kApiKey = QStringLiteral("sub-KEY-98f7e6");

// The settings a case checks, by variable name without the prefix.
QMap<QString, QString> settingsMap(const AppConfig& config) {
    return {
        {"BACKEND_URL", config.backendUrl},
        {"WEB_URL", config.webUrl},
        {"COMMUNITY_URL", config.communityUrl},
        {"CRASH_DSN", config.crashDsn},
        {"SUBTITLES_API_KEY", config.subtitlesApiKey},
        {"SUBTITLES_URL", config.subtitlesUrl},
        {"UPDATE_MANIFEST_URL", config.updateManifestUrl},
        {"TMDB_IMAGE_URL", config.tmdbImageUrl},
        {"AVATAR_URL", config.avatarUrl},
        {"EPG_MAX_BYTES", QString::number(config.epgMaxBytes)},
        {"PLAYLIST_MAX_BYTES", QString::number(config.playlistMaxBytes)},
        {"LISTING_MAX_BYTES", QString::number(config.listingMaxBytes)},
        {"PANEL_REPLY_MAX_BYTES", QString::number(config.panelReplyMaxBytes)},
        {"PROVIDER_DEADLINE_SECONDS", QString::number(config.providerDeadlineSeconds)},
    };
}

// As "NAME=value" lines, which a failing comparison prints readably.
QStringList lines(const QMap<QString, QString>& settings) {
    QStringList result;
    for (auto it = settings.constBegin(); it != settings.constEnd(); ++it)
        result << it.key() + "=" + it.value();
    return result;
}

QStringList settingsOf(const AppConfig& config) {
    return lines(settingsMap(config));
}

QMap<QString, QString> defaults() {
    return {
        {"BACKEND_URL", "http://127.0.0.1:8787/api"},
        {"WEB_URL", ""},
        {"COMMUNITY_URL", ""},
        {"CRASH_DSN", ""},
        {"SUBTITLES_API_KEY", ""},
        {"SUBTITLES_URL", ""},
        {"UPDATE_MANIFEST_URL", ""},
        {"TMDB_IMAGE_URL", ""},
        {"AVATAR_URL", ""},
        {"EPG_MAX_BYTES", "4294967296"},
        {"PLAYLIST_MAX_BYTES", "1073741824"},
        {"LISTING_MAX_BYTES", "1073741824"},
        {"PANEL_REPLY_MAX_BYTES", "67108864"},
        {"PROVIDER_DEADLINE_SECONDS", "3600"},
    };
}

struct Case {
    const char* name;
    QMap<QString, QString> env;       // without the TAVIX_ prefix
    std::optional<QByteArray> file;   // tavix.conf, when there is one
    QMap<QString, QString> expected;  // differences from the defaults
    QStringList warnings;             // each must appear in one [config] line
    QStringList neverPrinted;         // values no console line may contain
};

const QList<Case>& cases() {
    static const QList<Case> all = {
        {"nothing set gives the defaults", {}, std::nullopt, {}, {}, {}},
        {"environment only",
         {{"BACKEND_URL", "https://api.tavix.example/api/"},
          {"WEB_URL", "https://tavix.example"},
          {"CRASH_DSN", kDsn},
          {"SUBTITLES_API_KEY", kApiKey},
          {"UPDATE_MANIFEST_URL", "https://dl.tavix.example/latest.json"},
          {"TMDB_IMAGE_URL", "https://img.example/t/p"},
          {"AVATAR_URL", "http://avatars.example/a"}},
         std::nullopt,
         {{"BACKEND_URL", "https://api.tavix.example/api"},
          {"WEB_URL", "https://tavix.example"},
          {"CRASH_DSN", kDsn},
          {"SUBTITLES_API_KEY", kApiKey},
          {"UPDATE_MANIFEST_URL", "https://dl.tavix.example/latest.json"},
          {"TMDB_IMAGE_URL", "https://img.example/t/p"},
          {"AVATAR_URL", "http://avatars.example/a"}},
         {},
         {kDsn, kApiKey}},
        {"file only",
         {},
         "backend_url = https://10.0.0.2:8787/api\n"
         "web_url = https://web.example\n"
         "crash_dsn = " +
             kDsn.toUtf8() +
             "\n"
             "subtitles_api_key = " +
             kApiKey.toUtf8() +
             "\n"
             "update_manifest_url = https://u.example/m.json\n"
             "tmdb_image_url = https://i.example\n"
             "avatar_url = https://a.example\n",
         {{"BACKEND_URL", "https://10.0.0.2:8787/api"},
          {"WEB_URL", "https://web.example"},
          {"CRASH_DSN", kDsn},
          {"SUBTITLES_API_KEY", kApiKey},
          {"UPDATE_MANIFEST_URL", "https://u.example/m.json"},
          {"TMDB_IMAGE_URL", "https://i.example"},
          {"AVATAR_URL", "https://a.example"}},
         {},
         {kDsn, kApiKey}},
        {"environment beats the file, the file fills the rest",
         {{"BACKEND_URL", "https://env.example/api"}, {"SUBTITLES_API_KEY", kApiKey}},
         "backend_url = https://file.example/api\nsubtitles_api_key = file-key\nweb_url = "
         "https://web.example\n",
         {{"BACKEND_URL", "https://env.example/api"},
          {"SUBTITLES_API_KEY", kApiKey},
          {"WEB_URL", "https://web.example"}},
         {},
         {kApiKey, "file-key"}},
        {"an empty or blank variable counts as unset",
         {{"WEB_URL", ""}, {"AVATAR_URL", "   "}, {"BACKEND_URL", ""}},
         "web_url = https://web.example\n",
         {{"WEB_URL", "https://web.example"}},
         {},
         {}},
        {"surrounding blanks are dropped",
         {{"WEB_URL", "  https://web.example  "}, {"SUBTITLES_API_KEY", "\t" + kApiKey + "\n"}},
         std::nullopt,
         {{"WEB_URL", "https://web.example"}, {"SUBTITLES_API_KEY", kApiKey}},
         {},
         {kApiKey}},
        {"every trailing slash of the backend address goes",
         {{"BACKEND_URL", "http://127.0.0.1:9000/api///"}, {"WEB_URL", "https://web.example/"}},
         std::nullopt,
         // Only the backend address is trimmed; paths are joined onto it.
         {{"BACKEND_URL", "http://127.0.0.1:9000/api"}, {"WEB_URL", "https://web.example/"}},
         {"TAVIX_BACKEND_URL"},
         {}},
        {"a plain http backend is refused unless it is this machine",
         {{"BACKEND_URL", "http://api.tavix.example/api"}},
         "backend_url = http://10.0.0.2:8787/api\n",
         {},
         {"TAVIX_BACKEND_URL", "backend_url in"},
         {"api.tavix.example", "10.0.0.2"}},
        {"the subtitle service gets the password too: plain http only on this machine",
         {{"SUBTITLES_URL", "http://subs.example/api/v1"}},
         std::nullopt,
         {},
         {"TAVIX_SUBTITLES_URL"},
         {"subs.example"}},
        {"an https subtitle service is kept without its trailing slash",
         {{"SUBTITLES_URL", "https://subs.example/api/v1/"}},
         std::nullopt,
         {{"SUBTITLES_URL", "https://subs.example/api/v1"}},
         {},
         {}},
        {"a plain http backend on this machine is kept with a warning",
         {{"BACKEND_URL", "http://localhost:9000/api"}},
         std::nullopt,
         {{"BACKEND_URL", "http://localhost:9000/api"}},
         {"TAVIX_BACKEND_URL"},
         {}},
        {"a loopback address of either family counts as this machine",
         {},
         "backend_url = http://[::1]:9000/api\n",
         {{"BACKEND_URL", "http://[::1]:9000/api"}},
         {"backend_url in"},
         {}},
        {"other loopback addresses count as well",
         {{"BACKEND_URL", "http://127.1.2.3/api"}},
         std::nullopt,
         {{"BACKEND_URL", "http://127.1.2.3/api"}},
         {"TAVIX_BACKEND_URL"},
         {}},
        {"a look-alike host is not this machine",
         {{"BACKEND_URL", "http://127.0.0.1.evil.example/api"}},
         "backend_url = http://localhost.evil.example/api\n",
         {},
         {"TAVIX_BACKEND_URL", "backend_url in"},
         {}},
        {"bad addresses are reported by name and ignored",
         {{"BACKEND_URL", "ftp://files.example/api"},
          {"WEB_URL", "not an address"},
          {"UPDATE_MANIFEST_URL", "/etc/passwd"},
          {"TMDB_IMAGE_URL", "http://"},
          {"AVATAR_URL", "javascript:alert(1)"},
          {"CRASH_DSN", "dsn-without-scheme-SECRET"}},
         std::nullopt,
         {},
         {"TAVIX_BACKEND_URL", "TAVIX_WEB_URL", "TAVIX_UPDATE_MANIFEST_URL", "TAVIX_TMDB_IMAGE_URL",
          "TAVIX_AVATAR_URL", "TAVIX_CRASH_DSN"},
         {"ftp://files.example", "not an address", "/etc/passwd",
          "javascript:", "dsn-without-scheme-SECRET"}},
        {"a bad variable gives way to a good file value",
         {{"WEB_URL", "ftp://web.example"}},
         "web_url = https://web.example\n",
         {{"WEB_URL", "https://web.example"}},
         {"TAVIX_WEB_URL"},
         {"ftp://web.example"}},
        {"a bad file value is reported with its key and ignored",
         {},
         "backend_url = file:///tmp/api\navatar_url = https://a.example\n",
         {{"AVATAR_URL", "https://a.example"}},
         {"backend_url in"},
         {"file:///tmp/api"}},
        {"an unquoted comma in the file does not split a key",
         {},
         "subtitles_api_key = part1,part2\n",
         {{"SUBTITLES_API_KEY", "part1,part2"}},
         {},
         {"part1"}},
        {"the guide size limit from the environment, else the file",
         {{"EPG_MAX_BYTES", " 1048576 "}},
         "epg_max_bytes = 2048\n",
         {{"EPG_MAX_BYTES", "1048576"}},
         {},
         {}},
        {"the guide size limit from the file",
         {},
         "epg_max_bytes = 2048\n",
         {{"EPG_MAX_BYTES", "2048"}},
         {},
         {}},
        {"a guide size limit that is not a positive whole number is ignored",
         {{"EPG_MAX_BYTES", "-5"}},
         "epg_max_bytes = 4GB\n",
         {},
         {"TAVIX_EPG_MAX_BYTES", "epg_max_bytes in"},
         {}},
        {"the download limits from the environment and the file",
         {{"PLAYLIST_MAX_BYTES", "4096"}, {"PROVIDER_DEADLINE_SECONDS", "90"}},
         "listing_max_bytes = 8192\npanel_reply_max_bytes = 512\nplaylist_max_bytes = 1\n",
         {{"PLAYLIST_MAX_BYTES", "4096"},
          {"LISTING_MAX_BYTES", "8192"},
          {"PANEL_REPLY_MAX_BYTES", "512"},
          {"PROVIDER_DEADLINE_SECONDS", "90"}},
         {},
         {}},
        {"a download deadline that is not a positive whole number is ignored",
         {{"PROVIDER_DEADLINE_SECONDS", "1.5"}},
         "listing_max_bytes = -1\n",
         {},
         {"TAVIX_PROVIDER_DEADLINE_SECONDS", "listing_max_bytes in"},
         {}},
        {"a zero guide size limit is ignored",
         {{"EPG_MAX_BYTES", "0"}},
         std::nullopt,
         {},
         {"TAVIX_EPG_MAX_BYTES"},
         {}},
        {"folders cannot be moved from the file",
         {},
         "data_dir = /nowhere/data\nconfig_dir = /nowhere/config\n",
         {},
         {},
         {}},
    };
    return all;
}

TEST(AppConfig, LoadsEachSituationAsExpected) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        QTemporaryDir configDir;
        QTemporaryDir dataDir;
        ASSERT_TRUE(configDir.isValid() && dataDir.isValid());
        QProcessEnvironment env;
        env.insert(QStringLiteral("TAVIX_CONFIG_DIR"), configDir.path());
        env.insert(QStringLiteral("TAVIX_DATA_DIR"), dataDir.path());
        for (auto it = c.env.constBegin(); it != c.env.constEnd(); ++it)
            env.insert("TAVIX_" + it.key(), it.value());
        if (c.file) {
            QFile file(configDir.filePath(QStringLiteral("tavix.conf")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(*c.file);
        }

        MessageCapture console;
        const AppConfig config = AppConfig::load(env);

        QMap<QString, QString> expected = defaults();
        expected.insert(c.expected);
        EXPECT_EQ(settingsOf(config), lines(expected));
        EXPECT_EQ(config.configDir, configDir.path());
        EXPECT_EQ(config.dataDir, dataDir.path());

        const QStringList warnings = console.linesWith(QStringLiteral("[config]"));
        EXPECT_EQ(warnings.size(), c.warnings.size()) << warnings.join('\n').toStdString();
        for (const QString& name : c.warnings) {
            EXPECT_EQ(warnings.filter(name).size(), 1) << name.toStdString();
        }
        for (const QString& line : console.lines()) {
            for (const QString& value : c.neverPrinted) {
                EXPECT_FALSE(line.contains(value)) << line.toStdString();
            }
        }
    }
}

TEST(AppConfig, FoldersDefaultToTheStandardLocationsAndRelativeOnesBecomeAbsolute) {
    // The folders follow the XDG variables, which the test mode of the test
    // runner ignores.
    QStandardPaths::setTestModeEnabled(false);
    const auto restoreTestMode = qScopeGuard([] { QStandardPaths::setTestModeEnabled(true); });
    QTemporaryDir home;
    const QByteArray savedConfigHome = qgetenv("XDG_CONFIG_HOME");
    const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    // No config file of the machine running the tests may take part.
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());

    const AppConfig standard = AppConfig::load(QProcessEnvironment());
    EXPECT_EQ(standard.configDir, QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
    EXPECT_EQ(standard.dataDir, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    EXPECT_TRUE(standard.configDir.startsWith(home.path()));
    EXPECT_TRUE(standard.dataDir.startsWith(home.path()));
    EXPECT_EQ(settingsOf(standard), lines(defaults()));

    QProcessEnvironment env;
    env.insert(QStringLiteral("TAVIX_DATA_DIR"), QStringLiteral("relative/data/"));
    env.insert(QStringLiteral("TAVIX_CONFIG_DIR"), home.filePath(QStringLiteral("a/../conf")));
    const AppConfig moved = AppConfig::load(env);
    EXPECT_EQ(moved.dataDir, QDir::current().absoluteFilePath(QStringLiteral("relative/data")));
    EXPECT_EQ(moved.configDir, home.filePath(QStringLiteral("conf")));

    qputenv("XDG_CONFIG_HOME", savedConfigHome);
    qputenv("XDG_DATA_HOME", savedDataHome);
}

TEST(AppConfig, DescriptionHidesSecretsAndCredentialsInAddresses) {
    AppConfig config;
    config.backendUrl = QStringLiteral("https://user:pa55word@api.example/api");
    config.webUrl = QStringLiteral("https://web.example/path?token=t0k3n#frag");
    config.crashDsn = kDsn;
    config.subtitlesApiKey = kApiKey;
    config.avatarUrl = QStringLiteral("https://avatars.example/a");
    config.dataDir = QStringLiteral("/data");
    config.configDir = QStringLiteral("/config");

    const QString text = config.describe();
    for (const QString& hidden : {QStringLiteral("PUBLICKEY"), kApiKey, QStringLiteral("pa55word"),
                                  QStringLiteral("user"), QStringLiteral("t0k3n")}) {
        EXPECT_FALSE(text.contains(hidden)) << hidden.toStdString();
    }
    const QStringList lines = text.split('\n');
    EXPECT_TRUE(lines.contains("backend_url = https://api.example/api"));
    EXPECT_TRUE(lines.contains("web_url = https://web.example/path?…"));
    EXPECT_TRUE(lines.contains("crash_dsn = (set, hidden)"));
    EXPECT_TRUE(lines.contains("subtitles_api_key = (set, hidden)"));
    EXPECT_TRUE(lines.contains("tmdb_image_url = (unset)"));
    EXPECT_TRUE(lines.contains("avatar_url = https://avatars.example/a"));
    EXPECT_TRUE(lines.contains("data_dir = /data"));
    EXPECT_TRUE(lines.contains("config_dir = /config"));

    // Printing the record itself goes through the same masking.
    MessageCapture console;
    qDebug() << config;
    ASSERT_EQ(console.lines().size(), 1);
    EXPECT_EQ(console.lines().first(), text);
}

}  // namespace
}  // namespace tavix

// Readable failure output for Qt text.
QT_BEGIN_NAMESPACE
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE
