#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/storage/preference_store.h"
#include "base/storage/secure_store.h"
#include "base/time/clock.h"
#include "core/player/track_preference.h"

namespace tavix {

// The facade through which the app keeps its small client-side settings (text
// values in the preference store, booleans as "true"/"false") and the two
// backend tokens (secure store, with an in-memory copy read at most once per
// run unless a token is saved or cleared).
//
// Secure-store failures never reach the caller: they are printed on the
// console and reads yield nothing. Preference writes yield false when the value
// could not be persisted (the store keeps it in memory).
class TokenStorage {
public:
    static constexpr auto kAccessToken = "access_token";
    static constexpr auto kRefreshToken = "refresh_token";
    static constexpr auto kSourcesLastKnownPrefix = "sources_last_known_";
    static constexpr auto kMigratedFlag = "_prefs_migrated_v1";
    static const QStringList kMigratedKeys;
    static const QStringList kExportableKeys;
    static const QStringList kSurvivingKeys;
    static const QList<int> kNextEpisodePercents;

    struct LiveQuality {
        QString quality;
        QString sourceId;
        bool operator==(const LiveQuality&) const = default;
    };

    TokenStorage(std::shared_ptr<PreferenceStore> preferences, std::shared_ptr<SecureStore> secrets,
                 std::shared_ptr<Clock> clock);

    // Tokens.
    QCoro::Task<void> saveTokens(QString accessToken, QString refreshToken);
    QCoro::Task<std::optional<QString>> getAccessToken();
    QCoro::Task<std::optional<QString>> getRefreshToken();
    QCoro::Task<bool> hasTokens();
    QCoro::Task<void> clearAuth();
    // clearAuth, the persisted source lists, and every preference except the
    // surviving keys (also keys other parts wrote, and the migration flag).
    QCoro::Task<void> clear();

    // The persisted source list of a profile lives in the secure store; it goes
    // through here so that clear() can find every copy (a keychain cannot list
    // its items).
    QCoro::Task<void> saveSourcesLastKnown(QString profileId, QString json);
    QCoro::Task<std::optional<QString>> getSourcesLastKnown(QString profileId);

    // General access (after the one-time migration).
    QCoro::Task<std::optional<QString>> getPref(QString key);
    QCoro::Task<bool> setPref(QString key, QString value);
    QCoro::Task<bool> removePref(QString key);

    QCoro::Task<std::optional<QString>> getDefaultProfile();
    QCoro::Task<bool> saveDefaultProfile(QString id);
    QCoro::Task<bool> clearDefaultProfile();
    QCoro::Task<std::optional<QString>> getThemeMode();
    QCoro::Task<bool> saveThemeMode(QString mode);
    QCoro::Task<std::optional<QString>> getPreferredQuality();
    // Nothing removes the key.
    QCoro::Task<bool> savePreferredQuality(std::optional<QString> label);
    QCoro::Task<std::optional<QString>> getBufferLevel();
    QCoro::Task<bool> saveBufferLevel(QString level);
    QCoro::Task<std::optional<QString>> getSubtitleStyle();
    QCoro::Task<bool> saveSubtitleStyle(QString style);
    QCoro::Task<int> getNextEpisodeTriggerPercent();
    QCoro::Task<bool> saveNextEpisodeTriggerPercent(int percent);
    QCoro::Task<std::optional<QString>> getHomeSections();
    QCoro::Task<bool> saveHomeSections(QString sections);
    QCoro::Task<std::optional<QString>> getHiddenHomeSections();
    QCoro::Task<bool> saveHiddenHomeSections(QString sections);
    QCoro::Task<std::optional<QString>> getPlatformOrder();
    QCoro::Task<bool> savePlatformOrder(QString order);
    QCoro::Task<std::optional<QString>> getHiddenPlatforms();
    QCoro::Task<bool> saveHiddenPlatforms(QString platforms);
    QCoro::Task<bool> getLiveAutoMerge();
    QCoro::Task<bool> getAllowMultiScreen();
    QCoro::Task<bool> saveAllowMultiScreen(bool allow);
    QCoro::Task<bool> getAutoSourceSwitch();
    QCoro::Task<bool> saveAutoSourceSwitch(bool enabled);
    QCoro::Task<bool> getExternalUseDetection();
    QCoro::Task<bool> saveExternalUseDetection(bool enabled);
    QCoro::Task<std::optional<QString>> getDownloadLocation();
    QCoro::Task<bool> saveDownloadLocation(QString path);
    QCoro::Task<std::optional<QString>> getSubtitleLanguage();

    // Track preferences, per scope (a channel id) and for the whole account.
    // A read takes the scoped entry, else the global one, else the older
    // single-language key; stored text that is not a JSON object counts as
    // none. A save writes the global entry (and the scoped one with a scope
    // key) and keeps the single-language key current.
    QCoro::Task<std::optional<TrackPreference>> getAudioPreference(std::optional<QString> scopeKey);
    QCoro::Task<void> saveAudioPreference(TrackPreference preference, std::optional<QString> scopeKey);
    // The older subtitle text "no" reads as subtitles off.
    QCoro::Task<std::optional<TrackPreference>> getSubtitlePreference(std::optional<QString> scopeKey);
    QCoro::Task<void> saveSubtitlePreference(TrackPreference preference, std::optional<QString> scopeKey);

    QCoro::Task<QStringList> getRecentSearches(QString profileId);
    // Keeps the first 10.
    QCoro::Task<bool> saveRecentSearches(QString profileId, QStringList searches);
    QCoro::Task<bool> clearRecentSearches(QString profileId);

    QCoro::Task<std::optional<LiveQuality>> getLiveQualityPreference(QString groupKey);
    QCoro::Task<bool> saveLiveQualityPreference(QString groupKey, QString quality, QString sourceId);

    // An empty value removes the key.
    QCoro::Task<bool> saveLastWatchedQualityForTmdb(qint64 tmdbId, QString contentType, QString label);
    QCoro::Task<std::optional<QString>> getLastWatchedQualityForTmdb(qint64 tmdbId, QString contentType);
    QCoro::Task<bool> saveLastWatchedVariantForTmdb(qint64 tmdbId, QString contentType, QString channelId);
    QCoro::Task<std::optional<QString>> getLastWatchedVariantForTmdb(qint64 tmdbId, QString contentType);

    // Decimal microseconds since the epoch, "-", base-36 hash; made once and
    // kept across sign-outs.
    QCoro::Task<QString> getOrCreateDeviceId();

    // The exportable keys with a non-empty value, in list order.
    QCoro::Task<QMap<QString, QString>> exportSettingsMap();
    // Stores the entries whose key is exportable; returns how many.
    QCoro::Task<int> importSettingsMap(QMap<QString, QString> settings);

    static QString recentSearchesKey(const QString& profileId);
    static QString lastWatchedQualityKey(qint64 tmdbId, const QString& contentType);
    static QString lastWatchedVariantKey(qint64 tmdbId, const QString& contentType);

private:
    enum class TokenState { NotLoaded, Loaded };
    struct CachedToken {
        TokenState state = TokenState::NotLoaded;
        std::optional<QString> value;
    };

    QCoro::Task<void> migrateIfNeeded();
    QCoro::Task<std::optional<QString>> readToken(const char* key, CachedToken& cache, const char* operation);
    QCoro::Task<bool> storeOrRemove(QString key, QString value);
    QCoro::Task<QStringList> sourcesIndex();
    QCoro::Task<std::optional<TrackPreference>> storedTrackPreference(QString key,
                                                                      std::optional<QString> scopeKey);
    QCoro::Task<void> saveTrackPreference(QString key, TrackPreference preference,
                                          std::optional<QString> scopeKey);

    std::shared_ptr<PreferenceStore> m_preferences;
    std::shared_ptr<SecureStore> m_secrets;
    std::shared_ptr<Clock> m_clock;
    CachedToken m_access;
    CachedToken m_refresh;
    bool m_migrated = false;
};

}  // namespace tavix
