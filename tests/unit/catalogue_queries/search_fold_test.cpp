/*
 * Table-driven checks of the text helpers behind the name search: folding to plain lower case,
 * turning typed text into an FTS5 prefix query, and escaping a LIKE pattern. Each test walks pairs
 * of input and expected text and prints the input on a mismatch.
 */
#include <gtest/gtest.h>

#include "base/text/search_fold.h"

namespace tavix {
namespace {

struct TextCase {
    QString input;
    QString expected;
};

// Letters outside the table, such as ø, ł and č, come back unchanged, as do spaces, digits and
// punctuation.
TEST(SearchFold, FoldsEveryTableEntryAfterLowerCasing) {
    const std::vector<TextCase> cases = {
        {"", ""},
        {"àáâäãå", "aaaaaa"},
        {"ç", "c"},
        {"èéêë", "eeee"},
        {"ìíîï", "iiii"},
        {"òóôöõ", "ooooo"},
        {"ùúûü", "uuuu"},
        {"ñ", "n"},
        {"ýÿ", "yy"},
        {"Œuvre", "oeuvre"},
        {"Æther", "aether"},
        {"Straße", "strasse"},
        {"É", "e"},
        {"Été Plus", "ete plus"},
        {"  TF1 HD - 24/7 ", "  tf1 hd - 24/7 "},
        {"ø ł č", "ø ł č"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(searchFold(c.input), c.expected) << c.input.toStdString();
}

// A token of one character yields no term, so "24 heures 2" loses its 2 and "a b" gives an empty
// query. FTS5 knows its operators in capitals only, so lower-casing makes AND, OR, NOT and NEAR
// plain words.
TEST(SearchFold, BuildsPrefixTermsFromQualifyingTokens) {
    const std::vector<TextCase> cases = {
        {"ab", "ab*"},
        {"  ab  ", "ab*"},
        {"a b", ""},
        {"x", ""},
        {"Amélie", "amelie*"},
        {"Œuvre", "oeuvre*"},
        {"Straße", "strasse*"},
        {"Spider-Man: No Way Home", "spider* man* no* way* home*"},
        {"cats AND dogs OR NOT", "cats* and* dogs* or* not*"},
        {"\"quoted\" (x) ^NEAR*", "quoted* near*"},
        {"24 heures 2", "24* heures*"},
        // İ lower-cases to i with a combining dot, which is no letter: the
        // dot splits the word.
        {"İstanbul", "stanbul*"},
        {"İ", ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(buildFts5Query(c.input), c.expected) << c.input.toStdString();
}

// Were the percent sign escaped first, its new backslash would be doubled in turn, leaving the
// wildcard bare.
TEST(SearchFold, EscapesLikeWildcardsBackslashFirst) {
    const std::vector<TextCase> cases = {
        {"100%", "100\\%"}, {"a_b", "a\\_b"},   {"c:\\dir", "c:\\\\dir"},
        {"\\%", "\\\\\\%"}, {"plain", "plain"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(escapeLikePattern(c.input), c.expected) << c.input.toStdString();
}

}  // namespace
}  // namespace tavix
