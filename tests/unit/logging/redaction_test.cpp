/*
 * Specifies the secret redaction by example, for single texts and for maps of values. One table
 * pairs inputs holding secrets with their exact output, and a second lists harmless texts that
 * must pass through unchanged, so the rules are held from both sides: widening a pattern risks the
 * second table, narrowing it the first. Each row of the first table runs through two parameterised
 * tests, one for the exact result and one for a repeated pass. The map tests then show that only
 * top-level text values are touched.
 */
#include <gtest/gtest.h>

#include <QVariantList>
#include <cctype>

#include "base/logging/redaction.h"

namespace tavix {
namespace {

// One table row. The expected text is compared in full, so the parts around the secret are checked
// as strictly as the marker.
struct RedactionCase {
    // Becomes part of the test's name with every character other than a letter or digit turned
    // into an underscore, so names must still differ after that: "a-b" and "a b" would clash.
    const char* name;
    QString input;
    QString expected;
};

// gtest finds this function by argument-dependent lookup, so it must stay in the same namespace as
// RedactionCase. It prints the short name instead of the whole struct.
void PrintTo(const RedactionCase& c, std::ostream* os) {
    *os << c.name;
}

// Texts holding secrets, with the exact text that must come out.
const std::vector<RedactionCase>& secretCases() {
    // Where a secret ends depends on what follows it. In "password=abc def" the blank ends the
    // value and "def" stays. In "password=my big pass&type=m3u" the later parameter shows that the
    // blanks belong to the value, so all of it goes, and Qt's " - server replied" tail marks the
    // end in the same way. Keys keep their letter case, except a JSON authorization key, which
    // comes out in lower case. In stream addresses only the two credential segments are replaced,
    // so the host, the kind of stream and the file name stay readable.
    static const std::vector<RedactionCase> cases = {
        // Bearer tokens.
        {"bearer header", "Authorization: Bearer abc.DEF-123_x", "Authorization: Bearer [REDACTED]"},
        {"bearer token ends at first foreign character", "Bearer abc/def?x=1", "Bearer [REDACTED]?x=1"},
        {"bearer token with plus, slash and padding",
         "Authorization: Bearer a+b/c==", "Authorization: Bearer [REDACTED]"},
        {"bearer token in a JSON-ish dump", "headers: Bearer ab+/cd= ; next",
         "headers: Bearer [REDACTED] ; next"},
        {"bearer with several blanks and a tab", "got Bearer \t  eyJhbGciOi.J9.xyz end",
         "got Bearer [REDACTED] end"},
        {"bearer after a no-break space", QStringLiteral(u"Bearer\u00A0tok123"), "Bearer [REDACTED]"},
        {"capital Bearer glued to a word", "xBearer tok", "xBearer [REDACTED]"},
        {"lower-case bearer", "header bearer abc123", "header bearer [REDACTED]"},
        {"upper-case bearer", "BEARER abc123", "BEARER [REDACTED]"},
        {"two bearer tokens", "Bearer a1 and bearer b2", "Bearer [REDACTED] and bearer [REDACTED]"},
        // User name and password pairs in query strings.
        {"query pair keeps key case", "GET /get.php?Username=bob&PASSWORD=s3cr3t&type=m3u",
         "GET /get.php?Username=[REDACTED]&PASSWORD=[REDACTED]&type=m3u"},
        {"password value stops at white space", "password=abc def", "password=[REDACTED] def"},
        {"key inside a longer key", "xtream_password=pw&x=1", "xtream_password=[REDACTED]&x=1"},
        {"password with spaces before the next parameter", "get.php?username=u&password=my big pass&type=m3u",
         "get.php?username=[REDACTED]&password=[REDACTED]&type=m3u"},
        {"password with spaces before Qt's error tail",
         "Error transferring http://h/player_api.php?username=u&password=my pass - server replied: Forbidden",
         "Error transferring http://h/player_api.php?username=[REDACTED]&password=[REDACTED] - server "
         "replied: Forbidden"},
        {"short user and pass keys", "http://h/get.php?user=bob&pass=s3 cr3t&output=ts",
         "http://h/get.php?user=[REDACTED]&pass=[REDACTED]&output=ts"},
        {"user and pass keys in any case", "?USER=bob&Pass=pw", "?USER=[REDACTED]&Pass=[REDACTED]"},
        {"xtream user name key in a query", "?xtream_username=bob#top", "?xtream_username=[REDACTED]#top"},
        {"error text with the full address",
         "Error transferring http://h:8080/player_api.php?username=u1&password=p1 - server replied: "
         "Forbidden",
         "Error transferring http://h:8080/player_api.php?username=[REDACTED]&password=[REDACTED] - server "
         "replied: Forbidden"},
        // Authorisation values: fixed lower-case key, blanks around the colon dropped.
        {"authorization key in another case, spaced colon", R"({"Authorization" : "Basic dXNlcjpwdw=="})",
         R"({"authorization":"[REDACTED]"})"},
        {"authorization holding a bearer token", R"({"Authorization": "Bearer abc"})",
         R"({"authorization":"[REDACTED]"})"},
        {"basic credentials in a header line", "Authorization: Basic dXNlcjpwYXNz",
         "Authorization: Basic [REDACTED]"},
        {"basic credentials in any case, proxy header",
         "proxy-authorization:basic dXNlcjpw+/==", "proxy-authorization:basic [REDACTED]"},
        {"basic credentials as a pair of texts", R"(("Authorization", "Basic dXNlcjpwYXNz"))",
         R"(("Authorization", "Basic [REDACTED]"))"},
        // Access, refresh and Xtream keys keep their own letter case.
        {"access and refresh tokens", R"({"access_token": "a.b.c", "Refresh_Token":"r1"})",
         R"({"access_token":"[REDACTED]", "Refresh_Token":"[REDACTED]"})"},
        {"xtream passwords", R"({"xtreamPassword" : "pw", "XTREAM_PASSWORD":"pw2"})",
         R"({"xtreamPassword":"[REDACTED]", "XTREAM_PASSWORD":"[REDACTED]"})"},
        {"xtream password with an escaped quote", R"({"xtream_password":"a\"b\\c"})",
         R"({"xtream_password":"[REDACTED]"})"},
        // Further secret keys in JSON text.
        {"password key", R"({"email":"a@b.c","password":"hunter2"})",
         R"({"email":"a@b.c","password":"[REDACTED]"})"},
        {"camel-case password key", R"({"newPassword": "n3w"})", R"({"newPassword":"[REDACTED]"})"},
        {"pin as text", R"({"pin":"1234"})", R"({"pin":"[REDACTED]"})"},
        {"pin as a number", R"({"pin": 1234, "name":"Kids"})", R"({"pin":"[REDACTED]", "name":"Kids"})"},
        {"prefixed pin keys", R"({"current_pin":"1111","profilePin":"2222"})",
         R"({"current_pin":"[REDACTED]","profilePin":"[REDACTED]"})"},
        {"token keys", R"({"token":"t1","share_token":"s1","accessToken":"a1"})",
         R"({"token":"[REDACTED]","share_token":"[REDACTED]","accessToken":"[REDACTED]"})"},
        {"api key and secret", R"({"api_key":"k1","client_secret":"c1"})",
         R"({"api_key":"[REDACTED]","client_secret":"[REDACTED]"})"},
        {"password with an escaped quote", R"({"password":"p\"ss","x":1})",
         R"({"password":"[REDACTED]","x":1})"},
        {"password with spaces", R"({"password":"correct horse battery"})", R"({"password":"[REDACTED]"})"},
        {"user name keys", R"({"username":"bob","xtream_username":"al ice","xtreamUsername":"c"})",
         R"({"username":"[REDACTED]","xtream_username":"[REDACTED]","xtreamUsername":"[REDACTED]"})"},
        // Further secret keys in query strings.
        {"pin parameter", "POST /profiles/3/unlock?pin=1234&x=1",
         "POST /profiles/3/unlock?pin=[REDACTED]&x=1"},
        {"prefixed pin parameter", "a?parental_pin=9999", "a?parental_pin=[REDACTED]"},
        {"token parameters", "?token=t1&access_token=a1&refresh_token=r1&Share_Token=s1",
         "?token=[REDACTED]&access_token=[REDACTED]&refresh_token=[REDACTED]&Share_Token=[REDACTED]"},
        {"api key parameter", "/search?apikey=k1&q=x", "/search?apikey=[REDACTED]&q=x"},
        // Xtream credentials in stream addresses.
        {"live address", "open http://h:8080/live/bob/s3cr3t/123.ts failed",
         "open http://h:8080/live/[REDACTED]/[REDACTED]/123.ts failed"},
        {"movie address", "http://h/movie/bob/pw/77.mkv", "http://h/movie/[REDACTED]/[REDACTED]/77.mkv"},
        {"series address", "http://h/series/bob%40x/p%2Fw/9.mp4",
         "http://h/series/[REDACTED]/[REDACTED]/9.mp4"},
        {"timeshift address", "http://h/timeshift/bob/pw/60/2024-01-01:10-00/5.ts",
         "http://h/timeshift/[REDACTED]/[REDACTED]/60/2024-01-01:10-00/5.ts"},
        {"playlist address", "http://h/playlist/bob/pw/m3u_plus?output=ts",
         "http://h/playlist/[REDACTED]/[REDACTED]/m3u_plus?output=ts"},
        {"short live address", "Failed to open http://h:8080/bob/s3cr3t/12345.",
         "Failed to open http://h:8080/[REDACTED]/[REDACTED]/12345."},
        {"short live address with an extension and a query", "http://h/bob/pw/12345.ts?x=1",
         "http://h/[REDACTED]/[REDACTED]/12345.ts?x=1"},
        {"short live address with spaces", "http://h/b ob/p w/7 - server replied: Not Found",
         "http://h/[REDACTED]/[REDACTED]/7 - server replied: Not Found"},
        {"short live address in quotes", R"(url="http://h/bob/pw/9")",
         R"(url="http://h/[REDACTED]/[REDACTED]/9")"},
        // The user part of an address.
        {"user and password in an address", "open http://bob:pw@h:8080/list.m3u failed",
         "open http://[REDACTED]@h:8080/list.m3u failed"},
        {"user only, other scheme", "rtsp://cam@10.0.0.2/stream", "rtsp://[REDACTED]@10.0.0.2/stream"},
        {"unencoded at sign and spaces in the password", "http://bob:p@ss w@h/x", "http://[REDACTED]@h/x"},
        {"user part with a short live form", "Failed to open https://u:p@h/U/P/1.m3u8",
         "Failed to open https://[REDACTED]@h/[REDACTED]/[REDACTED]/1.m3u8"},
        // Qt's own texts show an address with its encoded spaces decoded.
        {"live address with decoded spaces",
         "Error transferring http://h/live/al%26ice %231/p%2Bw  d/9.ts - server replied: Not Found",
         "Error transferring http://h/live/[REDACTED]/[REDACTED]/9.ts - server replied: Not Found"},
        {"timeshift address with non-ASCII and spaces",
         QStringLiteral(u"http://h/timeshift/é ü/p w/60/1/5.ts"),
         "http://h/timeshift/[REDACTED]/[REDACTED]/60/1/5.ts"},
        // Several kinds in one line.
        {"mixed", R"(Bearer t0k GET /live/u/p/1.m3u8?token=z {"pin":"1"})",
         R"(Bearer [REDACTED] GET /live/[REDACTED]/[REDACTED]/1.m3u8?token=[REDACTED] {"pin":"[REDACTED]"})"},
    };
    return cases;
}

// Ordinary text, some of it close to a secret, that must come out unchanged.
const std::vector<QString>& ordinaryTexts() {
    // Near misses that mark the edges of the patterns. Empty values stay empty instead of gaining
    // a marker. A key only counts when the whole word fits, so "tokens", "pinned" and "tokenize"
    // are left alone, and so is "has_pin" with a value of true. The short stream address needs
    // exactly two segments before a number, so /a/b/c/12345 with three and /a/b/12x with a letter
    // in the last part both pass. "Bearer" without a token and an e-mail address outside a URL are
    // unchanged too.
    static const std::vector<QString> texts = {
        "",
        "Tavix starting",
        "Lifecycle: resumed",
        "Memory pressure signal — clearing image cache",
        "GET /profiles/3/lists/ → 200",
        "Bearer",
        "Bearer ",
        "no token after Bearer !",
        "the cupbearer arrived",
        R"({"authorization":""})",
        R"({"password":"", "access_token" : "", "xtream_password":""})",
        R"({"pin":null,"has_pin":true})",
        R"({"tokens":"abc","titleTokens":"x"})",
        "password",
        "spin=2&pinned=true&tokenize=1",
        "a=b&c=d",
        "/detail/movie/550",
        "/series/1399",
        "/live/",
        "GET /live/ a/b/",
        "http://h/list.m3u",
        "http://h:8080/live.php?id=1",
        "https://host/a/b/c/12345",
        "http://h/a/b/12x",
        "mail bob@example.com",
        "Basic plan",
        "user_id=7&passes=2",
        "GET /profiles/3 → 200",
        QStringLiteral(u"Ünïcödé — 字幕 ✓"),
    };
    return texts;
}

// Needs no members of its own: the row arrives through GetParam(), and both tests below run once
// for each row.
class RedactSecretsCase : public ::testing::TestWithParam<RedactionCase> {};

TEST_P(RedactSecretsCase, GivesExactRedactedText) {
    const RedactionCase& c = GetParam();
    EXPECT_EQ(redactSecrets(c.input), c.expected);
}

TEST_P(RedactSecretsCase, RedactingTwiceEqualsOnce) {
    // Text can pass through redaction more than once, as entry data does when it is stored by the
    // logger and again when it is exported. The marker must therefore not be taken for a new
    // secret: "password=[REDACTED] def" has to stay exactly that on the second pass.
    const QString once = redactSecrets(GetParam().input);
    EXPECT_EQ(redactSecrets(once), once);
}

// The lambda names each instance after its row, so a failure reads like
// Secrets/RedactSecretsCase.GivesExactRedactedText/bearer_header instead of ending in a bare
// index.
INSTANTIATE_TEST_SUITE_P(Secrets, RedactSecretsCase, ::testing::ValuesIn(secretCases()),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 // isalnum is undefined for negative values, and a plain char may
                                 // be negative, hence the cast to unsigned char first.
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) {
                                     ch = '_';
                                 }
                             }
                             return name;
                         });

TEST(RedactSecrets, LeavesOrdinaryTextUnchanged) {
    for (const QString& text : ordinaryTexts()) {
        // Compares with the input itself, so even a change in blanks or letter case counts as a
        // failure.
        EXPECT_EQ(redactSecrets(text), text);
    }
}

TEST(RedactSecrets, AcceptsAViewIntoALargerText) {
    const QString text = QStringLiteral("xx password=abc yy");
    // Offset 3 skips "xx " and length 12 covers exactly "password=abc". A view has no terminator
    // at its end, so the result must contain nothing of the " yy" that follows in the same buffer.
    EXPECT_EQ(redactSecrets(QStringView(text).mid(3, 12)), QStringLiteral("password=[REDACTED]"));
}

TEST(RedactSecretsMap, RedactsTopLevelTextsOnly) {
    // The same kind of text is redacted at the top level, so its survival here shows that the
    // function does not descend into maps. The list below makes the same point for sequences.
    const QVariantMap nested{{"password", "password=inner"}};
    const QVariantList list{QStringLiteral("Bearer abc")};
    const QVariantMap input{
        {"message", "username=u&password=p"},
        {"type", "timeout"},
        {"ms", 1234},
        {"ok", true},
        {"none", QVariant()},
        {"nested", nested},
        {"list", list},
    };

    const QVariantMap result = redactSecrets(input);

    EXPECT_EQ(result.keys(), input.keys());
    EXPECT_EQ(result.value("message").toString(), "username=[REDACTED]&password=[REDACTED]");
    EXPECT_EQ(result.value("type"), input.value("type"));
    EXPECT_EQ(result.value("ms"), input.value("ms"));
    // QVariant treats equal numbers of different types as equal, so the comparison above would
    // miss an int that came back as a 64-bit integer. Checking the type as well closes that gap.
    EXPECT_EQ(result.value("ms").metaType(), input.value("ms").metaType());
    EXPECT_EQ(result.value("ok"), input.value("ok"));
    // The key check above shows that "none" is still present, and its value must remain an invalid
    // variant instead of turning into an empty text.
    EXPECT_FALSE(result.value("none").isValid());
    EXPECT_EQ(result.value("nested").toMap(), nested);
    EXPECT_EQ(result.value("list").toList(), list);
}

TEST(RedactSecretsMap, DoesNotRedactKeys) {
    // Both keys look like secrets while their values are harmless, so an unchanged map proves that
    // keys are passed through as given. Code that builds such maps has to keep secrets in the
    // values.
    const QVariantMap input{{"password=abc", 1}, {"Bearer xyz", "ok"}};
    EXPECT_EQ(redactSecrets(input), input);
}

}  // namespace
}  // namespace tavix
