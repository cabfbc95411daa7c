/*
 * Stores the account's tokens and last known sources in the secure store, and settings as text in
 * the plain preferences. Tokens are also cached in memory, so after the first read they are
 * answered without the store. The typed accessors go through getPref, setPref and removePref,
 * which first let migrateIfNeeded move older values out of the secure store. clear() empties both
 * sides except for a few surviving keys and makes the migration test run again. The returned tasks
 * use members of this object, so it must outlive them.
 */
#include "core/auth/token_storage.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>

#include "base/logging/console_log.h"
#include "base/logging/redaction.h"

namespace tavix {

namespace {

// These texts are the names under which values already lie on devices; changing one makes the
// stored value unreachable. They must stay above the key lists below, which copy them during
// static initialisation in order of definition.
const QString kDefaultProfile = QStringLiteral("default_profile_id");
const QString kThemeMode = QStringLiteral("theme_mode");
const QString kPreferredQuality = QStringLiteral("preferred_quality");
const QString kBufferLevel = QStringLiteral("buffer_level");
const QString kSubtitleStyle = QStringLiteral("subtitle_style_v1");
const QString kNextEpisodePercent = QStringLiteral("next_episode_trigger_percent");
const QString kHomeSections = QStringLiteral("home_section_order");
const QString kHiddenHomeSections = QStringLiteral("hidden_home_sections");
const QString kPlatformOrder = QStringLiteral("platform_slider_order");
const QString kHiddenPlatforms = QStringLiteral("platform_slider_hidden");
const QString kLiveAutoMerge = QStringLiteral("live_auto_merge");
const QString kAllowMultiScreen = QStringLiteral("allow_multi_screen");
const QString kAutoSourceSwitch = QStringLiteral("auto_source_switch");
const QString kExternalUseDetection = QStringLiteral("external_use_detection");
const QString kDownloadLocation = QStringLiteral("download_location");
const QString kDeviceId = QStringLiteral("device_id");
// The two plain language keys hold just a language. They are read when no full track preference is
// stored, and the save methods keep them in step with it.
const QString kSubtitleLanguage = QStringLiteral("preferred_subtitle_lang");
const QString kAudioLanguage = QStringLiteral("preferred_audio_lang");
const QString kAudioPreference = QStringLiteral("preferred_audio_pref_v2");
const QString kSubtitlePreference = QStringLiteral("preferred_subtitle_pref_v2");
// This is a value and not a key: stored as the subtitle language, it means that subtitles are
// switched off.
const QString kSubtitlesOff = QStringLiteral("no");
const QString kSourcesIndex = QStringLiteral("sources_last_known_index");
constexpr int kMaxRecentSearches = 10;

// Exception texts may carry sensitive values, so they are redacted before they reach the log.
QString errorText(const std::exception& error) {
    return redactSecrets(QString::fromUtf8(error.what()));
}

// The boolean getters compare with exactly these two words, so both sides must change together.
QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

}  // namespace

// Keys that migrateIfNeeded looks for in the secure store. A key added here is not moved on a
// device whose migration flag is already set.
const QStringList TokenStorage::kMigratedKeys = {
    QStringLiteral("disclaimer_accepted"),
    kDefaultProfile,
    kThemeMode,
    kAudioLanguage,
    kSubtitleLanguage,
    kPreferredQuality,
    kBufferLevel,
    kNextEpisodePercent,
    kHomeSections,
    kHiddenHomeSections,
    kDeviceId,
    kAllowMultiScreen,
    kAutoSourceSwitch,
    QStringLiteral("downloads_manifest"),
};

// The one list that governs both directions: export reads only these keys and import ignores all
// others. The device id and the default profile are absent, so they do not travel with exported
// settings.
const QStringList TokenStorage::kExportableKeys = {
    kThemeMode,
    kAudioLanguage,
    kSubtitleLanguage,
    kAudioPreference,
    kSubtitlePreference,
    kPreferredQuality,
    kBufferLevel,
    kSubtitleStyle,
    kNextEpisodePercent,
    kHomeSections,
    kHiddenHomeSections,
    kPlatformOrder,
    kHiddenPlatforms,
    kAllowMultiScreen,
    kAutoSourceSwitch,
    kExternalUseDetection,
    kLiveAutoMerge,
    QStringLiteral("voice_search_auto_start"),
    QStringLiteral("external_player"),
    kDownloadLocation,
    QStringLiteral("os_username"),
    QStringLiteral("preferred_video_app"),
};

// What clear() leaves in the preferences; the device id therefore stays the same when accounts
// change.
const QStringList TokenStorage::kSurvivingKeys = {QStringLiteral("disclaimer_accepted"), kDeviceId};

// The accepted values. 0 is also what reading and writing fall back to for anything not listed.
const QList<int> TokenStorage::kNextEpisodePercents = {0, 90, 95, 96, 97, 98, 99};

TokenStorage::TokenStorage(std::shared_ptr<PreferenceStore> preferences, std::shared_ptr<SecureStore> secrets,
                           std::shared_ptr<Clock> clock)
    : m_preferences(std::move(preferences)), m_secrets(std::move(secrets)), m_clock(std::move(clock)) {}

// ---- tokens -----------------------------------------------------------------

QCoro::Task<void> TokenStorage::saveTokens(QString accessToken, QString refreshToken) {
    try {
        co_await m_secrets->write(QLatin1String(kAccessToken), accessToken);
        co_await m_secrets->write(QLatin1String(kRefreshToken), refreshToken);
    } catch (const std::exception& error) {
        diag("TokenStorage") << "saveTokens failed:" << errorText(error);
    }
    // The cache takes the new pair even when writing failed, so the current run goes on with the
    // new tokens.
    m_access = {TokenState::Loaded, accessToken};
    m_refresh = {TokenState::Loaded, refreshToken};
}

// Answers from the cache once it is loaded, otherwise reads the store and remembers the answer. A
// missing token and a failed read are both remembered as "no token", so the store is not asked
// again until saveTokens or clearAuth sets the cache. The cache is passed by reference and written
// after the wait.
QCoro::Task<std::optional<QString>> TokenStorage::readToken(const char* key, CachedToken& cache,
                                                            const char* operation) {
    // Loaded with no value means "known to be absent", which differs from not having asked yet.
    if (cache.state == TokenState::Loaded) {
        // A copy: g++ 12 moves from the member of a reference parameter in
        // co_return, which would empty the cache.
        std::optional<QString> copy = cache.value;
        co_return copy;
    }
    std::optional<QString> value;
    try {
        value = co_await m_secrets->read(QLatin1String(key));
    } catch (const std::exception& error) {
        diag("TokenStorage") << operation << "failed:" << errorText(error);
        value.reset();
    }
    cache = {TokenState::Loaded, value};
    co_return value;
}

QCoro::Task<std::optional<QString>> TokenStorage::getAccessToken() {
    return readToken(kAccessToken, m_access, "getAccessToken");
}

QCoro::Task<std::optional<QString>> TokenStorage::getRefreshToken() {
    return readToken(kRefreshToken, m_refresh, "getRefreshToken");
}

QCoro::Task<bool> TokenStorage::hasTokens() {
    // Only the access token is looked at, and an empty text counts as none.
    const auto token = co_await getAccessToken();
    co_return token && !token->isEmpty();
}

QCoro::Task<void> TokenStorage::clearAuth() {
    try {
        co_await m_secrets->remove(QLatin1String(kAccessToken));
        co_await m_secrets->remove(QLatin1String(kRefreshToken));
    } catch (const std::exception& error) {
        diag("TokenStorage") << "clearAuth failed:" << errorText(error);
    }
    // Marked as loaded with no value, and not as unread, so a later read cannot bring back a token
    // from the store when its removal failed.
    m_access = {TokenState::Loaded, std::nullopt};
    m_refresh = {TokenState::Loaded, std::nullopt};
}

// Lists the profile ids that have a stored sources entry, so that clear() knows which keys to
// remove. A failed read or a text that is not a JSON list gives an empty list.
QCoro::Task<QStringList> TokenStorage::sourcesIndex() {
    std::optional<QString> stored;
    try {
        stored = co_await m_secrets->read(kSourcesIndex);
    } catch (const std::exception&) {
        stored.reset();
    }
    QStringList ids;
    if (stored) {
        // array() returns by value, so the loop keeps its own list after the temporary document is
        // gone.
        for (const auto& value : QJsonDocument::fromJson(stored->toUtf8()).array())
            ids.append(value.toString());
    }
    co_return ids;
}

QCoro::Task<void> TokenStorage::saveSourcesLastKnown(QString profileId, QString json) {
    auto ids = co_await sourcesIndex();
    // The index is written before the entry. If the run stops between the two, the index names an
    // entry that does not exist, which is harmless; the other order could leave an entry that
    // clear() never finds. An id already listed needs no new write.
    if (!ids.contains(profileId)) {
        ids.append(profileId);
        co_await m_secrets->write(
            kSourcesIndex,
            QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(ids)).toJson(QJsonDocument::Compact)));
    }
    co_await m_secrets->write(QLatin1String(kSourcesLastKnownPrefix) + profileId, json);
}

QCoro::Task<std::optional<QString>> TokenStorage::getSourcesLastKnown(QString profileId) {
    // A failed read is not caught here, unlike in the token reads, and passes to the caller.
    co_return co_await m_secrets->read(QLatin1String(kSourcesLastKnownPrefix) + profileId);
}

QCoro::Task<void> TokenStorage::clear() {
    co_await clearAuth();
    // The ids must be read before the index itself is removed further down, or the entries could
    // no longer be found.
    const auto ids = co_await sourcesIndex();
    for (const auto& id : ids) {
        // Each removal has its own try, so one failing entry does not keep the rest on the device.
        try {
            co_await m_secrets->remove(QLatin1String(kSourcesLastKnownPrefix) + id);
        } catch (const std::exception& error) {
            diag("TokenStorage") << "clear failed:" << errorText(error);
        }
    }
    try {
        co_await m_secrets->remove(kSourcesIndex);
    } catch (const std::exception& error) {
        diag("TokenStorage") << "clear failed:" << errorText(error);
    }
    co_await m_preferences->clear(kSurvivingKeys);
    // The flag went with the rest; the next start migrates again and finds nothing.
    m_migrated = false;
}

// ---- general access ---------------------------------------------------------

QCoro::Task<void> TokenStorage::migrateIfNeeded() {
    // The member spares later calls in the same run the look at the stored flag.
    if (m_migrated)
        co_return;
    if (m_preferences->getString(QLatin1String(kMigratedFlag)) != QStringLiteral("true")) {
        for (const auto& key : kMigratedKeys) {
            try {
                const auto value = co_await m_secrets->read(key);
                // A value already in the preferences wins: with "dark" in the secure store and
                // "light" in the preferences, "light" stays. The old copy is removed either way,
                // and only after the write, so a throw while copying leaves it where it was.
                if (value && !m_preferences->getString(key))
                    co_await m_preferences->setString(key, *value);
                co_await m_secrets->remove(key);
            } catch (const std::exception&) {
                // One unreadable key must not keep the others from moving.
            }
        }
        // The flag is written after the whole loop. A run that stops midway goes through the list
        // again at the next start, and keys already moved are simply not found.
        co_await m_preferences->setString(QLatin1String(kMigratedFlag), QStringLiteral("true"));
    }
    m_migrated = true;
}

// Key and value parameters of these coroutines are taken by value on purpose: the task may resume
// after the caller's own strings are gone, and a reference would then dangle.
QCoro::Task<std::optional<QString>> TokenStorage::getPref(QString key) {
    co_await migrateIfNeeded();
    co_return m_preferences->getString(key);
}

// Migrating before the write matters: a later migration would otherwise meet this key with an old
// secure copy still waiting.
QCoro::Task<bool> TokenStorage::setPref(QString key, QString value) {
    co_await migrateIfNeeded();
    co_return co_await m_preferences->setString(key, value);
}

QCoro::Task<bool> TokenStorage::removePref(QString key) {
    co_await migrateIfNeeded();
    co_return co_await m_preferences->remove(key);
}

// An empty text means "forget", so the key is removed and a later read gives none instead of a
// blank value.
QCoro::Task<bool> TokenStorage::storeOrRemove(QString key, QString value) {
    if (value.isEmpty())
        co_return co_await removePref(key);
    co_return co_await setPref(key, value);
}

// ---- typed accessors ----------------------------------------------------------

QCoro::Task<std::optional<QString>> TokenStorage::getDefaultProfile() {
    // Like most of the short accessors below, this is no coroutine itself; it hands back the task
    // of getPref, which owns its copy of the key.
    return getPref(kDefaultProfile);
}
QCoro::Task<bool> TokenStorage::saveDefaultProfile(QString id) {
    return setPref(kDefaultProfile, id);
}
QCoro::Task<bool> TokenStorage::clearDefaultProfile() {
    return removePref(kDefaultProfile);
}
QCoro::Task<std::optional<QString>> TokenStorage::getThemeMode() {
    return getPref(kThemeMode);
}
QCoro::Task<bool> TokenStorage::saveThemeMode(QString mode) {
    return setPref(kThemeMode, mode);
}
QCoro::Task<std::optional<QString>> TokenStorage::getPreferredQuality() {
    return getPref(kPreferredQuality);
}

QCoro::Task<bool> TokenStorage::savePreferredQuality(std::optional<QString> label) {
    // None removes the choice, while an empty text would be stored as it is.
    if (!label)
        return removePref(kPreferredQuality);
    return setPref(kPreferredQuality, *label);
}

QCoro::Task<std::optional<QString>> TokenStorage::getBufferLevel() {
    return getPref(kBufferLevel);
}
QCoro::Task<bool> TokenStorage::saveBufferLevel(QString level) {
    return setPref(kBufferLevel, level);
}
QCoro::Task<std::optional<QString>> TokenStorage::getSubtitleStyle() {
    return getPref(kSubtitleStyle);
}
QCoro::Task<bool> TokenStorage::saveSubtitleStyle(QString style) {
    return setPref(kSubtitleStyle, style);
}

QCoro::Task<int> TokenStorage::getNextEpisodeTriggerPercent() {
    // A missing value is read as an empty text, which fails the number conversion. "95" gives 95,
    // while "50", "abc" and nothing stored all give 0.
    const auto stored = co_await getPref(kNextEpisodePercent);
    bool ok = false;
    const int percent = stored.value_or(QString()).toInt(&ok);
    co_return ok&& kNextEpisodePercents.contains(percent) ? percent : 0;
}

// Applies the same list on the way in, so asking for 92 stores "0".
QCoro::Task<bool> TokenStorage::saveNextEpisodeTriggerPercent(int percent) {
    return setPref(kNextEpisodePercent,
                   QString::number(kNextEpisodePercents.contains(percent) ? percent : 0));
}

QCoro::Task<std::optional<QString>> TokenStorage::getHomeSections() {
    return getPref(kHomeSections);
}
QCoro::Task<bool> TokenStorage::saveHomeSections(QString sections) {
    return setPref(kHomeSections, sections);
}
QCoro::Task<std::optional<QString>> TokenStorage::getHiddenHomeSections() {
    return getPref(kHiddenHomeSections);
}
QCoro::Task<bool> TokenStorage::saveHiddenHomeSections(QString sections) {
    return setPref(kHiddenHomeSections, sections);
}
QCoro::Task<std::optional<QString>> TokenStorage::getPlatformOrder() {
    return getPref(kPlatformOrder);
}
QCoro::Task<bool> TokenStorage::savePlatformOrder(QString order) {
    return setPref(kPlatformOrder, order);
}
QCoro::Task<std::optional<QString>> TokenStorage::getHiddenPlatforms() {
    return getPref(kHiddenPlatforms);
}
QCoro::Task<bool> TokenStorage::saveHiddenPlatforms(QString platforms) {
    return setPref(kHiddenPlatforms, platforms);
}

QCoro::Task<bool> TokenStorage::getLiveAutoMerge() {
    // On by default: none differs from "false", so only that exact word switches it off.
    co_return (co_await getPref(kLiveAutoMerge)) != QStringLiteral("false");
}

QCoro::Task<bool> TokenStorage::getAllowMultiScreen() {
    // Also on until "false" is stored.
    co_return (co_await getPref(kAllowMultiScreen)) != QStringLiteral("false");
}

QCoro::Task<bool> TokenStorage::saveAllowMultiScreen(bool allow) {
    return setPref(kAllowMultiScreen, boolText(allow));
}

QCoro::Task<bool> TokenStorage::getAutoSourceSwitch() {
    // Off by default: only the exact word "true" switches it on, so none and any other text read
    // as off.
    co_return (co_await getPref(kAutoSourceSwitch)) == QStringLiteral("true");
}

QCoro::Task<bool> TokenStorage::saveAutoSourceSwitch(bool enabled) {
    return setPref(kAutoSourceSwitch, boolText(enabled));
}

QCoro::Task<bool> TokenStorage::getExternalUseDetection() {
    // Off until "true" is stored, like the source switch above.
    co_return (co_await getPref(kExternalUseDetection)) == QStringLiteral("true");
}

QCoro::Task<bool> TokenStorage::saveExternalUseDetection(bool enabled) {
    return setPref(kExternalUseDetection, boolText(enabled));
}

QCoro::Task<std::optional<QString>> TokenStorage::getDownloadLocation() {
    return getPref(kDownloadLocation);
}
QCoro::Task<bool> TokenStorage::saveDownloadLocation(QString path) {
    return setPref(kDownloadLocation, path);
}
QCoro::Task<std::optional<QString>> TokenStorage::getSubtitleLanguage() {
    return getPref(kSubtitleLanguage);
}

// Looks under the narrower key first and under the plain key second. With scope "42" the first key
// is the given key followed by ".42". A scoped text that yields no preference falls through to the
// global one, and an empty scope is treated as no scope.
QCoro::Task<std::optional<TrackPreference>> TokenStorage::storedTrackPreference(
    QString key, std::optional<QString> scopeKey) {
    if (scopeKey && !scopeKey->isEmpty()) {
        const std::optional<QString> scopedText = co_await getPref(key + QLatin1Char('.') + *scopeKey);
        if (auto scoped = TrackPreference::fromJsonString(scopedText))
            co_return scoped;
    }
    const std::optional<QString> globalText = co_await getPref(key);
    co_return TrackPreference::fromJsonString(globalText);
}

QCoro::Task<void> TokenStorage::saveTrackPreference(QString key, TrackPreference preference,
                                                    std::optional<QString> scopeKey) {
    const QString json = preference.toJsonString();
    // The global key is written even when a scope is given, so the latest choice also becomes the
    // default for scopes without an entry of their own.
    co_await setPref(key, json);
    if (scopeKey && !scopeKey->isEmpty())
        co_await setPref(key + QLatin1Char('.') + *scopeKey, json);
}

QCoro::Task<std::optional<TrackPreference>> TokenStorage::getAudioPreference(
    std::optional<QString> scopeKey) {
    std::optional<TrackPreference> stored = co_await storedTrackPreference(kAudioPreference, scopeKey);
    if (stored)
        co_return stored;
    // With no full preference stored, the plain language key is used. The result then carries the
    // language alone, with the other fields at their defaults.
    const auto language = co_await getPref(kAudioLanguage);
    if (!language || language->isEmpty())
        co_return std::nullopt;
    TrackPreference preference;
    preference.language = normalizeLanguage(language);
    co_return preference;
}

QCoro::Task<void> TokenStorage::saveAudioPreference(TrackPreference preference,
                                                    std::optional<QString> scopeKey) {
    co_await saveTrackPreference(kAudioPreference, preference, scopeKey);
    // A preference without a language leaves the plain key as it was, so the last known language
    // is kept there.
    if (preference.language && !preference.language->isEmpty())
        co_await setPref(kAudioLanguage, *preference.language);
}

QCoro::Task<std::optional<TrackPreference>> TokenStorage::getSubtitlePreference(
    std::optional<QString> scopeKey) {
    std::optional<TrackPreference> stored = co_await storedTrackPreference(kSubtitlePreference, scopeKey);
    if (stored)
        co_return stored;
    const auto language = co_await getPref(kSubtitleLanguage);
    if (!language || language->isEmpty())
        co_return std::nullopt;
    // This has to be tested before normalizeLanguage, because here the text stands for "off" and
    // not for a language.
    if (*language == kSubtitlesOff)
        co_return TrackPreference::off();
    TrackPreference preference;
    preference.language = normalizeLanguage(language);
    co_return preference;
}

QCoro::Task<void> TokenStorage::saveSubtitlePreference(TrackPreference preference,
                                                       std::optional<QString> scopeKey) {
    co_await saveTrackPreference(kSubtitlePreference, preference, scopeKey);
    // Being switched off is tested first, so a preference that is disabled and still names a
    // language stores the "off" text. With neither, the plain key is left unchanged.
    if (preference.disabled)
        co_await setPref(kSubtitleLanguage, kSubtitlesOff);
    else if (preference.language && !preference.language->isEmpty())
        co_await setPref(kSubtitleLanguage, *preference.language);
}

// Each profile has its own key, and the three recent-search methods must all build it here to meet
// the same entry.
QString TokenStorage::recentSearchesKey(const QString& profileId) {
    return QStringLiteral("recent_searches_") + profileId;
}

QString TokenStorage::lastWatchedQualityKey(qint64 tmdbId, const QString& contentType) {
    // Type "movie" with id 603 gives "last_quality_movie_603". The type is part of the key because
    // the same number may occur under more than one type.
    return QStringLiteral("last_quality_%1_%2").arg(contentType).arg(tmdbId);
}

QString TokenStorage::lastWatchedVariantKey(qint64 tmdbId, const QString& contentType) {
    return QStringLiteral("last_variant_%1_%2").arg(contentType).arg(tmdbId);
}

QCoro::Task<QStringList> TokenStorage::getRecentSearches(QString profileId) {
    const auto stored = co_await getPref(recentSearchesKey(profileId));
    QStringList searches;
    if (!stored || stored->isEmpty())
        co_return searches;
    const auto document = QJsonDocument::fromJson(stored->toUtf8());
    // Text that is not a JSON list yields an empty result and no error.
    if (!document.isArray())
        co_return searches;
    for (const auto& value : document.array()) {
        // Other kinds of entries are skipped: ["a",5,"b"] gives "a" and "b".
        if (value.isString())
            searches.append(value.toString());
    }
    co_return searches;
}

QCoro::Task<bool> TokenStorage::saveRecentSearches(QString profileId, QStringList searches) {
    // Keeps the first ten in the order given, so the caller must put the ones worth keeping in
    // front; of twelve, the last two are dropped. A shorter list is stored whole.
    const auto kept = QJsonArray::fromStringList(searches.mid(0, kMaxRecentSearches));
    return setPref(recentSearchesKey(profileId),
                   QString::fromUtf8(QJsonDocument(kept).toJson(QJsonDocument::Compact)));
}

QCoro::Task<bool> TokenStorage::clearRecentSearches(QString profileId) {
    return removePref(recentSearchesKey(profileId));
}

QCoro::Task<std::optional<TokenStorage::LiveQuality>> TokenStorage::getLiveQualityPreference(
    QString groupKey) {
    const auto stored = co_await getPref(QStringLiteral("live_quality_") + groupKey);
    if (!stored || stored->isEmpty())
        co_return std::nullopt;
    // The split is at the first bar, so "1080p|src|7" gives quality "1080p" and source "src|7".
    // Text without a bar is taken as a quality alone, with an empty source id.
    const auto bar = stored->indexOf(QLatin1Char('|'));
    if (bar < 0)
        co_return LiveQuality{*stored, QString()};
    co_return LiveQuality{stored->left(bar), stored->mid(bar + 1)};
}

QCoro::Task<bool> TokenStorage::saveLiveQualityPreference(QString groupKey, QString quality,
                                                          QString sourceId) {
    // The quality must not contain a bar, since reading splits at the first one; a bar in the
    // source id does no harm.
    return setPref(QStringLiteral("live_quality_") + groupKey, quality + QLatin1Char('|') + sourceId);
}

QCoro::Task<bool> TokenStorage::saveLastWatchedQualityForTmdb(qint64 tmdbId, QString contentType,
                                                              QString label) {
    // An empty label removes the entry through storeOrRemove, so the getter then gives none.
    return storeOrRemove(lastWatchedQualityKey(tmdbId, contentType), label);
}

QCoro::Task<std::optional<QString>> TokenStorage::getLastWatchedQualityForTmdb(qint64 tmdbId,
                                                                               QString contentType) {
    return getPref(lastWatchedQualityKey(tmdbId, contentType));
}

QCoro::Task<bool> TokenStorage::saveLastWatchedVariantForTmdb(qint64 tmdbId, QString contentType,
                                                              QString channelId) {
    // An empty channel id likewise forgets the remembered variant.
    return storeOrRemove(lastWatchedVariantKey(tmdbId, contentType), channelId);
}

QCoro::Task<std::optional<QString>> TokenStorage::getLastWatchedVariantForTmdb(qint64 tmdbId,
                                                                               QString contentType) {
    return getPref(lastWatchedVariantKey(tmdbId, contentType));
}

// Returns the stored id when there is one; otherwise it makes one from the time and random bits,
// stores it and returns it. The key survives clear(), so signing out does not change the id.
QCoro::Task<QString> TokenStorage::getOrCreateDeviceId() {
    const auto stored = co_await getPref(kDeviceId);
    if (stored && !stored->isEmpty())
        co_return *stored;
    const QDateTime now = m_clock->now();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(now.toString(Qt::ISODateWithMs).toUtf8());
    // Devices that start in the same millisecond would share the time part, so 64 bits from the
    // system generator go into the hash as well.
    const quint64 random = QRandomGenerator::system()->generate64();
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(&random), sizeof random));
    quint64 folded = 0;
    const QByteArray digest = hash.result();
    // Packs the first eight digest bytes into one number, the first byte highest: bytes 01 02 at
    // the start give 0x0102 as the top 16 bits. The cast to quint8 matters, because a negative
    // char would set all the higher bits.
    for (int i = 0; i < 8; ++i)
        folded = (folded << 8) | static_cast<quint8>(digest.at(i));
    // At 1700000000000 ms the id starts with "1700000000000000-", followed by the folded hash in
    // base 36, which takes at most 13 characters.
    const QString id =
        QString::number(now.toMSecsSinceEpoch() * 1000) + QLatin1Char('-') + QString::number(folded, 36);
    co_await setPref(kDeviceId, id);
    co_return id;
}

QCoro::Task<QMap<QString, QString>> TokenStorage::exportSettingsMap() {
    // Migrating once up front lets the loop read the preferences directly, including values that
    // have only just been moved.
    co_await migrateIfNeeded();
    QMap<QString, QString> settings;
    for (const auto& key : kExportableKeys) {
        const auto value = m_preferences->getString(key);
        // Missing and empty settings are left out, so the map holds only keys with a text and an
        // import does not blank others.
        if (value && !value->isEmpty())
            settings.insert(key, *value);
    }
    co_return settings;
}

// Returns how many entries had a listed key. The map is taken by value, so the iterators stay
// valid while the loop waits on each write.
QCoro::Task<int> TokenStorage::importSettingsMap(QMap<QString, QString> settings) {
    co_await migrateIfNeeded();
    int stored = 0;
    for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
        // Unlisted keys are skipped without an error: a map with "theme_mode" and "device_id"
        // stores the first and returns 1.
        if (!kExportableKeys.contains(it.key()))
            continue;
        // Values are stored unchecked, so the getters must cope with odd ones; an imported percent
        // of "50", for example, is later read as 0.
        co_await m_preferences->setString(it.key(), it.value());
        ++stored;
    }
    co_return stored;
}

}  // namespace tavix
