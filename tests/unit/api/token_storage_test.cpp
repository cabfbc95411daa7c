/*
 * Checks TokenStorage and StartupCache over in-memory stores: where values are kept, what missing
 * or malformed text reads back as, and what a wipe leaves. Settings sit in the preference store,
 * while tokens and the last known sources sit in the secure store. TokenStorage answers token
 * questions from memory once it has read, saved or cleared them, so later changes in the secure
 * store go unseen. StartupCache loads its values from the preference store and can afterwards
 * adopt a default profile that the settings move brings over.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "base/storage/memory_preference_store.h"
#include "base/storage/memory_secure_store.h"
#include "core/auth/token_storage.h"
#include "core/startup/startup_cache.h"
#include "fakes/time/manual_clock.h"
#include "message_capture.h"
#include "wait_for.h"

namespace tavix {
namespace {

// A secure store whose reads and writes fail, and counts reads.
class FailingSecureStore : public SecureStore {
public:
    int reads = 0;
    // Can be switched in mid-test to let the store recover or break again. It governs read and
    // write; remove works either way.
    bool failing = true;
    // Holds the actual values, and lets a test plant one directly even while write would throw.
    MemorySecureStore backing;

    QCoro::Task<std::optional<QString>> read(const QString& key) override {
        // Counted before the failure check, so a read that throws is counted as well.
        ++reads;
        if (failing)
            throw std::runtime_error("keychain locked");
        co_return backing.value(key);
    }
    QCoro::Task<void> write(const QString& key, const QString& value) override {
        if (failing)
            throw std::runtime_error("keychain locked");
        backing.setValue(key, value);
        co_return;
    }
    QCoro::Task<void> remove(const QString& key) override {
        backing.removeValue(key);
        co_return;
    }
};

class TokenStorageTest : public ::testing::Test {
protected:
    std::shared_ptr<MemoryPreferenceStore> prefs = std::make_shared<MemoryPreferenceStore>();
    std::shared_ptr<MemorySecureStore> secrets = std::make_shared<MemorySecureStore>();
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    // Built from the three members above, so it must stay below them. The tests keep the same
    // store pointers and can seed or inspect the stores without going through the facade.
    TokenStorage storage{prefs, secrets, clock};

    // Writes raw text straight to the preference store, which lets a test plant values that the
    // save methods would not write.
    void put(const QString& key, const QString& value) { test::waitFor(prefs->setString(key, value)); }
};

TEST_F(TokenStorageTest, NextEpisodePercentAcceptsOnlyItsValues) {
    // 93 is a proper number but not one of the accepted percentages, so it reads as 0 just like
    // "abc", while 90 and 97 come back unchanged.
    const QList<QPair<QString, int>> stored = {{"93", 0}, {"abc", 0}, {"97", 97}, {"90", 90}, {"0", 0}};
    for (const auto& [text, expected] : stored) {
        put(QStringLiteral("next_episode_trigger_percent"), text);
        EXPECT_EQ(test::waitFor(storage.getNextEpisodeTriggerPercent()), expected) << text.toStdString();
    }
    test::waitFor(prefs->remove(QStringLiteral("next_episode_trigger_percent")));
    EXPECT_EQ(test::waitFor(storage.getNextEpisodeTriggerPercent()), 0);
    // Saving applies the same rule as reading: 50 is stored as "0" rather than kept as an odd
    // value.
    test::waitFor(storage.saveNextEpisodeTriggerPercent(50));
    EXPECT_EQ(prefs->getString(QStringLiteral("next_episode_trigger_percent")), QStringLiteral("0"));
    test::waitFor(storage.saveNextEpisodeTriggerPercent(97));
    EXPECT_EQ(prefs->getString(QStringLiteral("next_episode_trigger_percent")), QStringLiteral("97"));
}

// With nothing stored, the first two settings are on and the last two off. The capitalised "TRUE"
// changes none of them, so text that is not an exact match leaves a setting at its default.
TEST_F(TokenStorageTest, BooleanDefaultsAndExactTexts) {
    EXPECT_TRUE(test::waitFor(storage.getLiveAutoMerge()));
    EXPECT_TRUE(test::waitFor(storage.getAllowMultiScreen()));
    EXPECT_FALSE(test::waitFor(storage.getAutoSourceSwitch()));
    EXPECT_FALSE(test::waitFor(storage.getExternalUseDetection()));
    for (const auto& key :
         {"live_auto_merge", "allow_multi_screen", "auto_source_switch", "external_use_detection"})
        put(QString::fromLatin1(key), QStringLiteral("TRUE"));
    EXPECT_TRUE(test::waitFor(storage.getLiveAutoMerge()));
    EXPECT_TRUE(test::waitFor(storage.getAllowMultiScreen()));
    EXPECT_FALSE(test::waitFor(storage.getAutoSourceSwitch()));
    EXPECT_FALSE(test::waitFor(storage.getExternalUseDetection()));
    // Both saves go against the default, so reading them back cannot succeed by falling back to
    // it.
    test::waitFor(storage.saveAllowMultiScreen(false));
    test::waitFor(storage.saveAutoSourceSwitch(true));
    EXPECT_EQ(prefs->getString(QStringLiteral("allow_multi_screen")), QStringLiteral("false"));
    EXPECT_FALSE(test::waitFor(storage.getAllowMultiScreen()));
    EXPECT_TRUE(test::waitFor(storage.getAutoSourceSwitch()));
}

TEST_F(TokenStorageTest, RecentSearchesAndLiveQuality) {
    QStringList fifteen;
    for (int i = 0; i < 15; ++i)
        fifteen << QStringLiteral("q%1").arg(i);
    test::waitFor(storage.saveRecentSearches(QStringLiteral("p1"), fifteen));
    // Of the fifteen entries the first ten survive, q0 to q9, so a caller must put the newest
    // first if those are to be kept.
    EXPECT_EQ(test::waitFor(storage.getRecentSearches(QStringLiteral("p1"))), fifteen.mid(0, 10));
    // The key ends in the profile, which keeps the lists apart. A list element that is not a
    // string is dropped and its neighbours stay.
    put(QStringLiteral("recent_searches_p2"), QStringLiteral(R"(["a", 3, "b"])"));
    EXPECT_EQ(test::waitFor(storage.getRecentSearches(QStringLiteral("p2"))), (QStringList{"a", "b"}));
    // Text that cannot be parsed counts as an empty list and raises no error.
    put(QStringLiteral("recent_searches_p3"), QStringLiteral("not json"));
    EXPECT_TRUE(test::waitFor(storage.getRecentSearches(QStringLiteral("p3"))).isEmpty());

    // A stored value with a quality alone is accepted, and the second field is then empty.
    put(QStringLiteral("live_quality_g"), QStringLiteral("1080p"));
    EXPECT_EQ(test::waitFor(storage.getLiveQualityPreference(QStringLiteral("g"))),
              (TokenStorage::LiveQuality{QStringLiteral("1080p"), QString()}));
    // The second value contains a bar and must come back whole, so reading may not cut it there.
    test::waitFor(
        storage.saveLiveQualityPreference(QStringLiteral("g"), QStringLiteral("4K"), QStringLiteral("s|9")));
    EXPECT_EQ(test::waitFor(storage.getLiveQualityPreference(QStringLiteral("g"))),
              (TokenStorage::LiveQuality{QStringLiteral("4K"), QStringLiteral("s|9")}));
    // An empty text reads as no preference at all, not as a LiveQuality with empty fields.
    put(QStringLiteral("live_quality_g"), QString());
    EXPECT_FALSE(test::waitFor(storage.getLiveQualityPreference(QStringLiteral("g"))));
}

// The key combines type and number, as in last_quality_movie_603, so a film and a series with the
// same number do not share an entry. Saving an empty value deletes the key instead of storing an
// empty text.
TEST_F(TokenStorageTest, EmptyValuesRemoveLastWatchedKeys) {
    test::waitFor(
        storage.saveLastWatchedQualityForTmdb(603, QStringLiteral("movie"), QStringLiteral("4K HDR")));
    EXPECT_EQ(prefs->getString(QStringLiteral("last_quality_movie_603")), QStringLiteral("4K HDR"));
    test::waitFor(storage.saveLastWatchedQualityForTmdb(603, QStringLiteral("movie"), QString()));
    EXPECT_FALSE(prefs->getString(QStringLiteral("last_quality_movie_603")));
    test::waitFor(storage.saveLastWatchedVariantForTmdb(7, QStringLiteral("series"), QStringLiteral("c1")));
    EXPECT_EQ(test::waitFor(storage.getLastWatchedVariantForTmdb(7, QStringLiteral("series"))),
              QStringLiteral("c1"));
    test::waitFor(storage.saveLastWatchedVariantForTmdb(7, QStringLiteral("series"), QString()));
    EXPECT_FALSE(prefs->getString(QStringLiteral("last_variant_series_7")));
    test::waitFor(storage.savePreferredQuality(QStringLiteral("1080p")));
    // For the preferred quality, nullopt is what deletes the entry.
    test::waitFor(storage.savePreferredQuality(std::nullopt));
    EXPECT_FALSE(prefs->getString(QStringLiteral("preferred_quality")));
}

TEST_F(TokenStorageTest, ClearKeepsExactlyTheSurvivors) {
    test::waitFor(storage.saveTokens(QStringLiteral("at"), QStringLiteral("rt")));
    // The sources text can contain passwords, which is why it belongs in the secure store. Two
    // profiles are saved to show that the wipe covers more than one.
    test::waitFor(
        storage.saveSourcesLastKnown(QStringLiteral("p1"), QStringLiteral("[{\"password\":\"x\"}]")));
    test::waitFor(storage.saveSourcesLastKnown(QStringLiteral("p2"), QStringLiteral("[]")));
    put(QStringLiteral("disclaimer_accepted"), QStringLiteral("true"));
    // Created before the wipe, so that its survival can be checked both as a key and as an
    // unchanged value.
    const QString device = test::waitFor(storage.getOrCreateDeviceId());
    test::waitFor(storage.saveThemeMode(QStringLiteral("dark")));
    put(QStringLiteral("has_sources_hint"), QStringLiteral("true"));
    put(QStringLiteral("pending_mutations_v1"), QStringLiteral("[]"));

    test::waitFor(storage.clear());

    // Comparing the full sorted key list catches a setting that wrongly survives as well as a
    // survivor that got lost.
    QStringList keys = prefs->keys();
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"device_id", "disclaimer_accepted"}));
    EXPECT_FALSE(secrets->value(QStringLiteral("sources_last_known_p1")));
    EXPECT_FALSE(secrets->value(QStringLiteral("sources_last_known_p2")));
    EXPECT_FALSE(secrets->value(QStringLiteral("access_token")));
    EXPECT_FALSE(secrets->value(QStringLiteral("refresh_token")));
    // Read from memory: put a token behind its back, the facade still says none.
    secrets->setValue(QStringLiteral("access_token"), QStringLiteral("sneaked-in"));
    EXPECT_FALSE(test::waitFor(storage.getAccessToken()));
    EXPECT_FALSE(test::waitFor(storage.hasTokens()));
    // The device id is stable across wipes.
    EXPECT_EQ(test::waitFor(storage.getOrCreateDeviceId()), device);
}

TEST_F(TokenStorageTest, DeviceIdFormAndStability) {
    const QString id = test::waitFor(storage.getOrCreateDeviceId());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+-[0-9a-z]+$")).match(id).hasMatch())
        << id.toStdString();
    // The leading number starts with the clock's milliseconds times 1000: at 1700 ms the id would
    // begin with 1700000.
    EXPECT_TRUE(id.startsWith(QString::number(clock->nowMs() * 1000)));
    // A second TokenStorage has no memory of the first, so an equal id must have come from the
    // stores.
    TokenStorage again(prefs, secrets, clock);
    EXPECT_EQ(test::waitFor(again.getOrCreateDeviceId()), id);
}

TEST_F(TokenStorageTest, FailedSecureReadCountsAsNoTokenForTheRun) {
    auto failing = std::make_shared<FailingSecureStore>();
    TokenStorage locked(prefs, failing, clock);
    // The capture has to exist before the calls below, since their log lines are part of what is
    // checked.
    test::MessageCapture console;
    // A locked keychain is reported as having no token; the exception does not reach the caller.
    EXPECT_FALSE(test::waitFor(locked.getAccessToken()));
    // The store now works and holds a token, yet the answer stays no. The read count of 1 proves
    // that the failed attempt was remembered and not repeated.
    failing->failing = false;
    failing->backing.setValue(QStringLiteral("access_token"), QStringLiteral("late"));
    EXPECT_FALSE(test::waitFor(locked.getAccessToken()));
    EXPECT_EQ(failing->reads, 1);
    EXPECT_FALSE(console.linesWith(QStringLiteral("[TokenStorage] getAccessToken failed:")).isEmpty());

    failing->failing = true;
    // The write fails, but the save still completes and logs the failure, so the new tokens can be
    // used for the rest of the run.
    test::waitFor(locked.saveTokens(QStringLiteral("a"), QStringLiteral("b")));
    EXPECT_EQ(test::waitFor(locked.getAccessToken()), QStringLiteral("a"));  // memory still updated
    EXPECT_FALSE(console.linesWith(QStringLiteral("[TokenStorage] saveTokens failed:")).isEmpty());
}

TEST_F(TokenStorageTest, MigrationMovesOldSecretsOnce) {
    // One setting exists only in the secure store and the other in both. The first is moved; for
    // the second the preference value wins, and the old copy is deleted all the same.
    secrets->setValue(QStringLiteral("theme_mode"), QStringLiteral("light"));
    secrets->setValue(QStringLiteral("device_id"), QStringLiteral("old-device"));
    put(QStringLiteral("device_id"), QStringLiteral("kept-device"));
    // Nothing starts the move explicitly: reading a setting is enough to bring the old value over.
    EXPECT_EQ(test::waitFor(storage.getThemeMode()), QStringLiteral("light"));
    EXPECT_EQ(test::waitFor(storage.getOrCreateDeviceId()), QStringLiteral("kept-device"));
    EXPECT_FALSE(secrets->value(QStringLiteral("theme_mode")));
    EXPECT_FALSE(secrets->value(QStringLiteral("device_id")));
    // This marker records in the preferences that the move is done.
    EXPECT_EQ(prefs->getString(QStringLiteral("_prefs_migrated_v1")), QStringLiteral("true"));
}

TEST_F(TokenStorageTest, ExportAndImportOnlyTheListedKeys) {
    test::waitFor(storage.saveThemeMode(QStringLiteral("dark")));
    // Neither this entry nor the next may show up in the export: one is empty, and the device id
    // is not an exported setting.
    put(QStringLiteral("buffer_level"), QString());
    put(QStringLiteral("device_id"), QStringLiteral("d"));
    const auto exported = test::waitFor(storage.exportSettingsMap());
    EXPECT_EQ(exported, (QMap<QString, QString>{{"theme_mode", "dark"}}));
    // The result counts the entries that were taken. Of the two offered, access_token is refused,
    // so an imported map cannot place a token among the preferences.
    const int stored =
        test::waitFor(storage.importSettingsMap({{"external_player", "vlc"}, {"access_token", "x"}}));
    EXPECT_EQ(stored, 1);
    EXPECT_EQ(prefs->getString(QStringLiteral("external_player")), QStringLiteral("vlc"));
    EXPECT_FALSE(prefs->getString(QStringLiteral("access_token")));
}

class StartupCacheTest : public TokenStorageTest {
protected:
    // A second TokenStorage over the same stores as the inherited one, in a shared pointer because
    // the cache is built from one. It must be declared before the cache that uses it.
    std::shared_ptr<TokenStorage> tokens = std::make_shared<TokenStorage>(prefs, secrets, clock);
    StartupCache cache{tokens, prefs};
};

// Upper and lower case are both fine, but the hyphens are required. The last bad value is a valid
// id with one extra hyphen, which shows that the whole text has to match.
TEST_F(StartupCacheTest, ProfileIdRule) {
    EXPECT_TRUE(isValidProfileId(QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E")));
    EXPECT_TRUE(isValidProfileId(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e")));
    for (const auto& bad :
         {"", "profile", "0f8fad5bd9cb469fa16570867728950e", "0f8fad5b-d9cb-469f-a165-70867728950e-"})
        EXPECT_FALSE(isValidProfileId(QString::fromLatin1(bad))) << bad;
    EXPECT_FALSE(isValidProfileId(std::nullopt));
}

// The bad id is also deleted from the store, so that the next start does not meet it again.
TEST_F(StartupCacheTest, LoadDropsACorruptDefaultProfile) {
    put(QStringLiteral("default_profile_id"), QStringLiteral("not-a-profile"));
    put(QStringLiteral("has_sources_hint"), QStringLiteral("false"));
    test::waitFor(cache.load());
    EXPECT_FALSE(cache.defaultProfileId);
    EXPECT_FALSE(prefs->getString(QStringLiteral("default_profile_id")));
    // The hint has three states. Comparing with false asks for a stored no, whereas EXPECT_FALSE
    // on the optional, as in the next test, asks for no value at all.
    EXPECT_EQ(cache.hasSourcesHint, false);
}

TEST_F(StartupCacheTest, LoadKeepsAValidProfileAndAnUnknownHintStaysUnknown) {
    put(QStringLiteral("default_profile_id"), QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E"));
    test::waitFor(cache.load());
    EXPECT_FALSE(cache.hasTokens);
    // The id keeps the case it was stored in; accepting capitals does not mean rewriting them.
    EXPECT_EQ(cache.defaultProfileId, QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E"));
    EXPECT_FALSE(cache.hasSourcesHint);
}

// The snapshot comes from the preference file alone: a keychain that would
// fail every call is never asked, and whether tokens exist stays unknown.
TEST_F(TokenStorageTest, StartupSnapshotReadsThePreferenceFileOnly) {
    auto failing = std::make_shared<FailingSecureStore>();
    auto tokens = std::make_shared<TokenStorage>(prefs, failing, clock);
    StartupCache cache{tokens, prefs};
    test::waitFor(prefs->setString(QStringLiteral("default_profile_id"),
                                   QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e")));
    test::waitFor(prefs->setString(QStringLiteral("has_sources_hint"), QStringLiteral("true")));
    test::waitFor(cache.load());
    EXPECT_EQ(failing->reads, 0);
    // This flag separates "not asked yet" from a real no, which hasTokens alone cannot express.
    EXPECT_FALSE(cache.tokensKnown);
    EXPECT_EQ(cache.defaultProfileId, QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
    EXPECT_EQ(cache.hasSourcesHint, true);
}

// A default profile that an older install kept in the secure store is taken
// once the settings move brings it; one in the preference file wins.
TEST_F(StartupCacheTest, AdoptsADefaultProfileTheSettingsMoveBrings) {
    const QString moved = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
    test::waitFor(secrets->write(QStringLiteral("default_profile_id"), moved));
    test::waitFor(cache.load());
    // load() does not look into the secure store, so the profile waiting there is still unseen at
    // this point.
    EXPECT_FALSE(cache.defaultProfileId);
    // Returns true when a profile was taken over. The second call below returns false, since the
    // cache already has one.
    EXPECT_TRUE(test::waitFor(cache.adoptMovedDefaultProfile()));
    EXPECT_EQ(cache.defaultProfileId, moved);
    EXPECT_FALSE(test::waitFor(cache.adoptMovedDefaultProfile()));

    StartupCache second{tokens, prefs};
    const QString kept = QStringLiteral("11111111-2222-4333-8444-555555555555");
    // Stored before load(), so the second cache already has a profile when adoption is tried and
    // must keep it.
    put(QStringLiteral("default_profile_id"), kept);
    test::waitFor(second.load());
    EXPECT_FALSE(test::waitFor(second.adoptMovedDefaultProfile()));
    EXPECT_EQ(second.defaultProfileId, kept);
}

TEST_F(StartupCacheTest, HintAndLogout) {
    test::waitFor(cache.setHasSourcesHint(true));
    EXPECT_EQ(prefs->getString(QStringLiteral("has_sources_hint")), QStringLiteral("true"));
    // Set by hand to imitate a signed-in session, so the checks below cannot pass on initial
    // values.
    cache.hasTokens = true;
    cache.defaultProfileId = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
    test::waitFor(cache.clearOnLogout());
    // After a logout the absence of tokens is a known fact, unlike after load().
    EXPECT_TRUE(cache.tokensKnown);
    EXPECT_FALSE(cache.hasTokens);
    EXPECT_FALSE(cache.defaultProfileId);
    EXPECT_FALSE(cache.hasSourcesHint);
    // The stored hint goes too; otherwise the next load() would bring it back for whoever signs in
    // later.
    EXPECT_FALSE(prefs->getString(QStringLiteral("has_sources_hint")));
}

}  // namespace
}  // namespace tavix
