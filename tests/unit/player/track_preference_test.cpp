/*
 * Checks how a remembered audio or subtitle choice is built, stored as JSON and matched against a
 * list of tracks. Language codes and titles are first reduced to comparable forms, and a
 * preference holds those forms. Scoring then rates a track, with -1 for exclusion, and the find
 * methods return the best one or nothing. For subtitles, forced and full tracks are kept apart
 * during that choice.
 */
#include <gtest/gtest.h>

#include "core/player/track_preference.h"

namespace tavix {
namespace {

// Language comes before title here, while the track type takes title first; swapping the two would
// still compile, as both are optional strings.
UnifiedAudioTrack audio(const QString& id, std::optional<QString> language,
                        std::optional<QString> title = {}) {
    return UnifiedAudioTrack{id, std::move(title), std::move(language)};
}

UnifiedSubtitleTrack subtitle(const QString& id, std::optional<QString> language,
                              std::optional<QString> title = {}) {
    return UnifiedSubtitleTrack{id, std::move(title), std::move(language)};
}

// Takes the tokens as given, without running tokenizeTitle, so callers write them in its output
// form: lower case and without accents.
TrackPreference preference(std::optional<QString> language, QStringList tokens = {}, bool forced = false) {
    TrackPreference p;
    p.language = std::move(language);
    p.titleTokens = std::move(tokens);
    p.forced = forced;
    return p;
}

TEST(TrackPreferenceTest, NormalizeLanguage) {
    // The code is trimmed, lowered and cut at the first hyphen or underscore, then known
    // three-letter forms map to two letters: " ENG " becomes eng, then en. Both fre and fra give
    // fr. Unknown codes pass through, while und, mul and a code with nothing before the hyphen
    // count as no language.
    const std::vector<std::pair<std::optional<QString>, std::optional<QString>>> cases = {
        {" ENG ", "en"},
        {"pt_BR", "pt"},
        {"en-US", "en"},
        {"fre", "fr"},
        {"fra", "fr"},
        {"ger", "de"},
        {"nob", "no"},
        {"cat", "ca"},
        {"fr", "fr"},
        {"xyz", "xyz"},
        {"english", "english"},
        {"und", std::nullopt},
        {"Undetermined", std::nullopt},
        {"mul", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {std::nullopt, std::nullopt},
        {"-US", std::nullopt},
        {"e1g", "e1g"},
    };
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(normalizeLanguage(code), expected) << code.value_or("(none)").toStdString();
}

TEST(TrackPreferenceTest, TokenizeTitle) {
    // Accents are folded, case is lowered and the text is split at signs, but the dot in 5.1
    // stays. One-letter pieces, repeats and filler words such as audio, track, sub and lang are
    // dropped. "Director's Commentary" therefore splits into director, s and commentary, and the s
    // goes.
    const std::vector<std::pair<std::optional<QString>, QStringList>> cases = {
        {"Français (Forced) - Audio Track 5.1", {"francais", "forced", "5.1"}},
        {"English DD+5.1 7.1", {"english", "dd", "5.1", "7.1"}},
        {"Español Latino", {"espanol", "latino"}},
        {"The Sub of the Default Lang", {}},
        {"A B cd cd CD", {"cd"}},
        {"Ñandú Ýÿ", {"nandu", "yy"}},
        {"Director's Commentary", {"director", "commentary"}},
        {"", {}},
        {std::nullopt, {}},
    };
    for (const auto& [title, tokens] : cases)
        EXPECT_EQ(tokenizeTitle(title), tokens) << title.value_or("(none)").toStdString();
    // Whole tokens are compared, so forcedsubs does not count although it starts with forced.
    EXPECT_TRUE(hasForcedToken({"fr", "forces"}));
    EXPECT_TRUE(hasForcedToken({"force"}));
    EXPECT_FALSE(hasForcedToken({"forcedsubs", "fr"}));
}

TEST(TrackPreferenceTest, FromTracks) {
    const TrackPreference a = TrackPreference::fromAudioTrack(audio("2", "FRE", "Français Forced 5.1"));
    EXPECT_EQ(a.language, QStringLiteral("fr"));
    EXPECT_EQ(a.title, QStringLiteral("Français Forced 5.1"));
    EXPECT_EQ(a.titleTokens, (QStringList{"francais", "forced", "5.1"}));
    // For audio the title word forced does not set the flag; the same word in a subtitle title
    // does, as the next track shows.
    EXPECT_FALSE(a.forced);
    EXPECT_FALSE(a.disabled);
    const TrackPreference s = TrackPreference::fromSubtitleTrack(subtitle("3", "eng", "English (Forced)"));
    EXPECT_TRUE(s.forced);
    EXPECT_EQ(s.language, QStringLiteral("en"));
    const TrackPreference plain = TrackPreference::fromSubtitleTrack(subtitle("4", std::nullopt));
    EXPECT_EQ(plain, TrackPreference());
}

TEST(TrackPreferenceTest, JsonKeepsItsKeyOrderAndOnlyWhatIsSet) {
    EXPECT_EQ(TrackPreference::off().toJsonString(), R"({"disabled":true})");
    EXPECT_EQ(TrackPreference().toJsonString(), "{}");
    TrackPreference full = preference("fr", {"french", "5.1"}, true);
    full.title = QStringLiteral("French \"5.1\"");
    full.channelCount = 6;
    full.codec = QStringLiteral("eac3");
    const QString text = full.toJsonString();
    EXPECT_EQ(text,
              R"({"forced":true,"language":"fr","title":"French \"5.1\"","titleTokens":["french","5.1"],)"
              R"("channelCount":6,"codec":"eac3"})");
    EXPECT_EQ(TrackPreference::fromJsonString(text), full);
    EXPECT_EQ(TrackPreference::fromJson(full.toJson()), full);
    EXPECT_EQ(TrackPreference::fromJsonString(TrackPreference::off().toJsonString()), TrackPreference::off());
}

TEST(TrackPreferenceTest, ReadingJson) {
    struct Case {
        const char* name;
        std::optional<QString> text;
        std::optional<TrackPreference> expected;
    };
    // The JSON for this case has no forced key and its token list holds no text. The tokens are
    // then taken from the title, and the token forced among them sets the flag.
    TrackPreference fromTitle = preference("en", {"english", "forced"}, true);
    fromTitle.title = QStringLiteral("English Forced");
    TrackPreference truncated;
    truncated.channelCount = 5;
    TrackPreference negative;
    negative.channelCount = -2;
    // No value means the text is not a JSON object. A default preference means an object was read
    // but its values had unusable types and were dropped, such as forced given as 1.
    const std::vector<Case> cases = {
        {"absent", std::nullopt, std::nullopt},
        {"empty", QString(), std::nullopt},
        {"not JSON", "fr", std::nullopt},
        {"a list", "[1,2]", std::nullopt},
        {"a text", R"("fr")", std::nullopt},
        {"half an object", R"({"language":"fr")", std::nullopt},
        {"disabled only when exactly true", R"({"disabled":"true","forced":1})", TrackPreference()},
        {"the language is normalised", R"({"language":"ENG"})", preference("en")},
        {"a language that is not text", R"({"language":7})", TrackPreference()},
        {"tokens come from the title when the list gives none",
         R"({"language":"eng","title":"English Forced","titleTokens":[1,null]})", fromTitle},
        {"a real channel count is cut toward zero", R"({"channelCount":5.9})", truncated},
        {"also below zero", R"({"channelCount":-2.7})", negative},
        {"a channel count as text is dropped", R"({"channelCount":"6"})", TrackPreference()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TrackPreference::fromJsonString(c.text), c.expected);
    }
}

TEST(TrackPreferenceTest, AudioScoringAndChoice) {
    const TrackPreference french = preference("fr", {"french"});
    const QList<UnifiedAudioTrack> tracks = {audio("auto", "fr", "French"), audio("1", "eng"),
                                             audio("2", "fre", "French"), audio("3", "fra", "French SDH")};
    EXPECT_EQ(french.scoreAudio(tracks[1]), -1);
    // The scores here and in the subtitle test fit 100 for the language plus 5 for each shared
    // title word. An extra word such as SDH costs nothing, so tracks 2 and 3 tie at 105.
    EXPECT_EQ(french.scoreAudio(tracks[2]), 105);
    EXPECT_EQ(french.scoreAudio(tracks[3]), 105);
    // On a tie the earlier track wins. The entry "auto" stands first and has a matching language
    // and title, but it is skipped as a choice entry.
    EXPECT_EQ(french.findBestAudio(tracks)->id, "2");

    struct Case {
        const char* name;
        TrackPreference preference;
        QList<UnifiedAudioTrack> tracks;
        std::optional<QString> chosen;
    };
    TrackPreference disabled = french;
    disabled.disabled = true;
    // In the second case deu normalises to de and beats the earlier track that has no language. An
    // empty preference selects nothing rather than falling back to the first track.
    const std::vector<Case> cases = {
        {"title words pick among equal languages",
         preference("en", {"commentary"}),
         {audio("1", "en", "Main"), audio("2", "en", "Commentary")},
         "2"},
        {"a track without a language is neither excluded nor preferred",
         preference("de"),
         {audio("1", std::nullopt, "Main"), audio("2", "deu")},
         "2"},
        {"title words alone",
         preference(std::nullopt, {"commentary"}),
         {audio("1", "en"), audio("2", "fr", "Commentary")},
         "2"},
        {"nothing to go by selects nothing",
         TrackPreference(),
         {audio("1", "en"), audio("2", "fr")},
         std::nullopt},
        {"a disabled preference selects nothing", disabled, {audio("2", "fre", "French")}, std::nullopt},
        {"only other languages", preference("ja"), {audio("1", "en"), audio("2", "fr")}, std::nullopt},
        {"the choice entries never count",
         preference("fr"),
         {audio("auto", "fr"), audio("no", "fr")},
         std::nullopt},
        {"an empty list", preference("fr"), {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto best = c.preference.findBestAudio(c.tracks);
        EXPECT_EQ(best ? std::optional<QString>(best->id) : std::nullopt, c.chosen);
    }
}

TEST(TrackPreferenceTest, SubtitleScoringKeepsForcedAndFullTracksApart) {
    const QList<UnifiedSubtitleTrack> tracks = {subtitle("no", "fr"), subtitle("1", "fr", "French Forced"),
                                                subtitle("2", "fr", "French"), subtitle("3", "fr", "Full")};
    struct Case {
        const char* name;
        TrackPreference preference;
        QList<UnifiedSubtitleTrack> tracks;
        std::optional<QString> chosen;
    };
    TrackPreference off = TrackPreference::off();
    // The tracks in the shared list all have the language fr, so title words and the forced flag
    // decide. A mismatch in the flag excludes a track outright, even if that leaves nothing to
    // pick.
    const std::vector<Case> cases = {
        {"not forced never picks a forced track", preference("fr", {"french"}), tracks, "2"},
        {"forced picks only a forced track", preference("fr", {"french", "forced"}, true), tracks, "1"},
        {"forced without any forced track picks nothing",
         preference("fr", {}, true),
         {subtitle("2", "fr", "French")},
         std::nullopt},
        {"not forced with only a forced track picks nothing",
         preference("fr"),
         {subtitle("1", "fr", "Forced")},
         std::nullopt},
        {"off picks nothing", off, tracks, std::nullopt},
        {"another language is excluded", preference("en"), tracks, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto best = c.preference.findBestSubtitle(c.tracks);
        EXPECT_EQ(best ? std::optional<QString>(best->id) : std::nullopt, c.chosen);
    }
    // The sum is 100 for fr, 5 each for french and forced, and 2 for the matching forced flag. The
    // last check isolates that 2, with no preferred language or words in play.
    EXPECT_EQ(preference("fr", {"french", "forced"}, true).scoreSubtitle(tracks[1]), 112);
    // Language and word match, yet the forced title excludes the track for a preference that is
    // not forced.
    EXPECT_EQ(preference("fr", {"french"}).scoreSubtitle(tracks[1]), -1);
    EXPECT_EQ(preference(std::nullopt, {}, true).scoreSubtitle(tracks[1]), 2);
}

}  // namespace
}  // namespace tavix
