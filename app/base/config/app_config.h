#pragma once

#include <QProcessEnvironment>
#include <QString>

class QDebug;

namespace tavix {

// The settings read once at start: outside addresses, keys and the folders
// that hold the app's files.
//
// Each comes from its environment variable, else from the optional INI file
// `tavix.conf` in the config folder (key = variable name without "TAVIX_", in
// lower case: `backend_url`, `web_url`, …), else its default. An empty value
// counts as unset. Addresses must be absolute http/https URLs; anything else is
// reported on the console (by name, never by value) and ignored. The backend
// address carries passwords and tokens, so it must be https; plain http is
// accepted only for this machine (localhost, 127.0.0.0/8, ::1), with a
// warning, and refused like a bad address for any other host. The folders
// come from the environment only, as the file itself lives in one of them.
//
// `crashDsn` and `subtitlesApiKey` are secrets: print a config with
// `describe()` (or QDebug), which hides them.
class AppConfig {
public:
    static constexpr auto kDefaultBackendUrl = "http://127.0.0.1:8787/api";
    static constexpr auto kFileName = "tavix.conf";
    static constexpr qint64 kDefaultEpgMaxBytes = qint64(4) * 1024 * 1024 * 1024;
    static constexpr qint64 kDefaultPlaylistMaxBytes = qint64(1024) * 1024 * 1024;
    static constexpr qint64 kDefaultListingMaxBytes = qint64(1024) * 1024 * 1024;
    static constexpr qint64 kDefaultPanelReplyMaxBytes = qint64(64) * 1024 * 1024;
    static constexpr qint64 kDefaultProviderDeadlineSeconds = 3600;

    QString backendUrl;         // TAVIX_BACKEND_URL, without a trailing "/"
    QString webUrl;             // TAVIX_WEB_URL
    QString communityUrl;       // TAVIX_COMMUNITY_URL: the community chat invite
    QString crashDsn;           // TAVIX_CRASH_DSN (secret)
    QString subtitlesApiKey;    // TAVIX_SUBTITLES_API_KEY (secret)
    // TAVIX_SUBTITLES_URL: the subtitle service's API base ("…/api/v1"); it
    // carries the account password and token, so https (or this machine).
    QString subtitlesUrl;
    QString updateManifestUrl;  // TAVIX_UPDATE_MANIFEST_URL
    QString tmdbImageUrl;       // TAVIX_TMDB_IMAGE_URL
    QString avatarUrl;          // TAVIX_AVATAR_URL
    QString dataDir;            // TAVIX_DATA_DIR, else the app data location
    QString configDir;          // TAVIX_CONFIG_DIR, else the app config location
    QString cacheDir;           // TAVIX_CACHE_DIR, else the app cache location
    // The limits below are positive whole numbers; anything else is reported
    // and ignored.
    // TAVIX_EPG_MAX_BYTES: the most a programme guide may unpack to.
    qint64 epgMaxBytes = kDefaultEpgMaxBytes;
    // TAVIX_PLAYLIST_MAX_BYTES: the most an M3U playlist download may hold.
    qint64 playlistMaxBytes = kDefaultPlaylistMaxBytes;
    // TAVIX_LISTING_MAX_BYTES: the most one Xtream catalogue listing may hold.
    qint64 listingMaxBytes = kDefaultListingMaxBytes;
    // TAVIX_PANEL_REPLY_MAX_BYTES: the most any other Xtream panel reply may
    // hold (sign-in, programme listing).
    qint64 panelReplyMaxBytes = kDefaultPanelReplyMaxBytes;
    // TAVIX_PROVIDER_DEADLINE_SECONDS: the most one provider download
    // (playlist, listing, panel reply) may take from start to end.
    qint64 providerDeadlineSeconds = kDefaultProviderDeadlineSeconds;

    static AppConfig load(const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());
    // The two folders alone, as load() finds them, without reading or
    // reporting the other settings (load() reports each problem it meets).
    static QString dataFolder(const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());
    static QString configFolder(const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());
    static QString cacheFolder(const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());

    // One line per setting, secrets shown only as set or unset.
    QString describe() const;
};

QDebug operator<<(QDebug debug, const AppConfig& config);

}  // namespace tavix
