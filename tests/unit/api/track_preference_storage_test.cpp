/*
 * Checks how audio and subtitle choices are written to a real preference file and found again. A
 * read tries the entry for the given scope, then the global one, then an older key that holds
 * plain language text. A save writes the global entry, the scoped one if a scope is given, and the
 * older key if there is something to put in it. The stored results are read through a newly opened
 * store, so they show what reached the disk.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "base/storage/file_preference_store.h"
#include "base/storage/memory_secure_store.h"
#include "core/auth/token_storage.h"
#include "fakes/time/manual_clock.h"
#include "wait_for.h"

namespace tavix {
namespace {

// The first two keys hold JSON objects, and a scope is appended after a dot, as in
// preferred_audio_pref_v2.ch-1. The other two hold bare text such as "fr", or "no" for subtitles
// that are off.
const QString kAudio = QStringLiteral("preferred_audio_pref_v2");
const QString kSubtitle = QStringLiteral("preferred_subtitle_pref_v2");
const QString kAudioLang = QStringLiteral("preferred_audio_lang");
const QString kSubtitleLang = QStringLiteral("preferred_subtitle_lang");

// Fields that are not passed keep their defaults, so the result equals a preference read from JSON
// that has nothing but a language.
TrackPreference withLanguage(const QString& language, QStringList tokens = {}) {
    TrackPreference preference;
    preference.language = language;
    preference.titleTokens = std::move(tokens);
    return preference;
}

// Track preferences in a real preference file, read back through a second
// store opened on the same folder.
class TrackPreferenceStorageTest : public ::testing::Test {
protected:
    // A constructor cannot use the ASSERT macros, because they return from the function, so this
    // check does not stop the test.
    TrackPreferenceStorageTest() { EXPECT_TRUE(dir.isValid()); }

    // Each call opens a new store on the same folder, which is how a test simulates a restart.
    std::unique_ptr<FilePreferenceStore> openStore() {
        return std::make_unique<FilePreferenceStore>(dir.path());
    }
    TokenStorage storageOver(std::shared_ptr<PreferenceStore> store) {
        return TokenStorage(store, secrets, clock);
    }

    QTemporaryDir dir;
    std::shared_ptr<MemorySecureStore> secrets = std::make_shared<MemorySecureStore>();
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
};

TEST_F(TrackPreferenceStorageTest, ReadsScopedThenGlobalThenTheOlderLanguageKey) {
    struct Case {
        const char* name;
        QMap<QString, QString> stored;
        std::optional<QString> scope;
        std::optional<TrackPreference> audio;
        std::optional<TrackPreference> subtitle;
    };
    const QString scopedAudio = kAudio + QStringLiteral(".ch-1");
    const QString scopedSubtitle = kSubtitle + QStringLiteral(".ch-1");
    // A few cases traced: scope ch-2 has no entry and gets the global "fr". "[1]" and a quoted
    // "fr" are valid JSON but not objects, so the search goes on. "ENG" and "fre" are normalised
    // to "en" and "fr". For the empty scope a key ending in a bare dot is planted, and it must be
    // ignored.
    const std::vector<Case> cases = {
        {"nothing stored", {}, "ch-1", std::nullopt, std::nullopt},
        {"the scoped entry first",
         {{scopedAudio, R"({"language":"de"})"},
          {kAudio, R"({"language":"fr"})"},
          {scopedSubtitle, R"({"disabled":true})"},
          {kSubtitle, R"({"language":"fr"})"}},
         "ch-1",
         withLanguage("de"),
         TrackPreference::off()},
        {"another scope reads the global entry",
         {{scopedAudio, R"({"language":"de"})"}, {kAudio, R"({"language":"fr"})"}},
         "ch-2",
         withLanguage("fr"),
         std::nullopt},
        {"no scope reads the global entry",
         {{scopedAudio, R"({"language":"de"})"}, {kAudio, R"({"language":"fr"})"}},
         std::nullopt,
         withLanguage("fr"),
         std::nullopt},
        {"an empty scope reads the global entry",
         {{kAudio + QStringLiteral("."), R"({"language":"de"})"}, {kAudio, R"({"language":"fr"})"}},
         QString(),
         withLanguage("fr"),
         std::nullopt},
        {"a scoped entry that is not an object falls back",
         {{scopedAudio, "[1]"}, {kAudio, R"({"language":"fr"})"}, {scopedSubtitle, "{broken"}},
         "ch-1",
         withLanguage("fr"),
         std::nullopt},
        {"the older keys, normalised",
         {{kAudioLang, "ENG"}, {kSubtitleLang, "fre"}},
         "ch-1",
         withLanguage("en"),
         withLanguage("fr")},
        {"the older subtitle text no means off",
         {{kSubtitleLang, "no"}},
         std::nullopt,
         std::nullopt,
         TrackPreference::off()},
        {"a broken global entry falls back to the older key",
         {{kAudio, "not json"}, {kAudioLang, "ita"}, {kSubtitle, R"("fr")"}, {kSubtitleLang, "no"}},
         "ch-1",
         withLanguage("it"),
         TrackPreference::off()},
        {"empty older keys count as none",
         {{kAudioLang, ""}, {kSubtitleLang, ""}},
         "ch-1",
         std::nullopt,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            auto writer = openStore();
            // The cases share one folder, so entries left by the previous case would otherwise
            // answer this one's reads.
            test::waitFor(writer->clear());
            for (auto it = c.stored.cbegin(); it != c.stored.cend(); ++it)
                ASSERT_TRUE(test::waitFor(writer->setString(it.key(), it.value())));
        }
        // Opened after the writer's block has ended, so the values have to come from the file.
        TokenStorage storage = storageOver(std::shared_ptr<PreferenceStore>(openStore()));
        EXPECT_EQ(test::waitFor(storage.getAudioPreference(c.scope)), c.audio);
        EXPECT_EQ(test::waitFor(storage.getSubtitlePreference(c.scope)), c.subtitle);
    }
}

TEST_F(TrackPreferenceStorageTest, SavingWritesGlobalScopedAndTheOlderKeys) {
    auto store = std::shared_ptr<FilePreferenceStore>(openStore());
    TokenStorage storage = storageOver(store);
    // The track's "fre" becomes "fr", and its title also yields the lower-case tokens "french" and
    // "5.1", as the stored JSON below shows.
    TrackPreference french = TrackPreference::fromAudioTrack(UnifiedAudioTrack{"2", "French 5.1", "fre"});
    test::waitFor(storage.saveAudioPreference(french, QStringLiteral("ch-1")));
    test::waitFor(storage.saveSubtitlePreference(TrackPreference::off(), QStringLiteral("ch-1")));
    // A later choice elsewhere, without a scope, changes only the global entry.
    test::waitFor(storage.saveAudioPreference(withLanguage("de"), std::nullopt));
    // A preference without a language leaves the older key as it was.
    test::waitFor(storage.saveSubtitlePreference(TrackPreference(), QStringLiteral("ch-2")));
    store.reset();

    auto reopened = openStore();
    // The scoped entry still has the French choice although a later save without a scope changed
    // the global one to "de".
    EXPECT_EQ(reopened->getString(kAudio + QStringLiteral(".ch-1")),
              QStringLiteral(R"({"language":"fr","title":"French 5.1","titleTokens":["french","5.1"]})"));
    EXPECT_EQ(reopened->getString(kAudio), QStringLiteral(R"({"language":"de"})"));
    // The older key follows the latest save that had a language, whatever its scope.
    EXPECT_EQ(reopened->getString(kAudioLang), QStringLiteral("de"));
    EXPECT_EQ(reopened->getString(kSubtitle + QStringLiteral(".ch-1")),
              QStringLiteral(R"({"disabled":true})"));
    // A preference with nothing set is stored as an empty object, so this scope has an entry of
    // its own.
    EXPECT_EQ(reopened->getString(kSubtitle + QStringLiteral(".ch-2")), QStringLiteral("{}"));
    EXPECT_EQ(reopened->getString(kSubtitle), QStringLiteral("{}"));
    // Left over from turning subtitles off: the empty preference saved afterwards replaced the
    // global entry but not this text.
    EXPECT_EQ(reopened->getString(kSubtitleLang), QStringLiteral("no"));
    // Saving without a scope must not create a key that ends in a bare dot.
    EXPECT_FALSE(reopened->getString(kAudio + QStringLiteral(".")).has_value());

    TokenStorage again = storageOver(std::shared_ptr<PreferenceStore>(std::move(reopened)));
    // Reading it back must restore the title and tokens as well as the language, since the whole
    // preference is compared.
    EXPECT_EQ(test::waitFor(again.getAudioPreference(QStringLiteral("ch-1"))), french);
    EXPECT_EQ(test::waitFor(again.getSubtitlePreference(QStringLiteral("ch-1"))), TrackPreference::off());
    // Saving a language replaces the "no" in the older key, and the older getter then returns
    // "en".
    test::waitFor(again.saveSubtitlePreference(withLanguage("en"), std::nullopt));
    EXPECT_EQ(test::waitFor(again.getSubtitleLanguage()), QStringLiteral("en"));
}

}  // namespace
}  // namespace tavix
