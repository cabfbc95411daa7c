/*
 * Checks the form rules as plain functions: a filled-in input goes in, and either an error text or
 * a request comes out. Validation tests start from an input that passes, change a field or two and
 * read the outcome through errorOf or requestOf, which both run validate with the English texts.
 * Separate tests feed the day parser and the scheme rewrite directly, and the last one looks up
 * the set-up texts in each supported language.
 */
#include <gtest/gtest.h>
#include <QJsonDocument>

#include "core/source_setup/source_form_rules.h"
#include "core/source_setup/source_setup_texts.h"

namespace tavix {
namespace {

// Looked up when a test runs: the texts' resource is not there yet during
// static initialisation.
AppLocalizations english() {
    return AppLocalizations::lookup(QStringLiteral("en"));
}

// Passes validation as it stands, so a case that spoils one field fails because of that field. The
// mode is left at the input's default, which is Xtream; M3U cases have to set xtream to false
// themselves.
SourceSetupInput xtreamInput() {
    SourceSetupInput input;
    input.name = QStringLiteral("My IPTV");
    input.host = QStringLiteral("http://panel.example:8080");
    input.username = QStringLiteral("ada");
    input.password = QStringLiteral("secret");
    return input;
}

// Gives an empty string when validate returns a request, so a case that expects an error also
// fails if its input is accepted.
QString errorOf(const SourceSetupInput& input) {
    const auto result = source_form_rules::validate(input, english());
    const QString* error = std::get_if<QString>(&result);
    return error ? *error : QString();
}

// EXPECT_TRUE records a failure but lets the test run on, and std::get on the wrong alternative
// would throw. The empty request avoids that, and the error text in the message tells why the
// input was refused.
NewSourceRequest requestOf(const SourceSetupInput& input) {
    const auto result = source_form_rules::validate(input, english());
    EXPECT_TRUE(std::holds_alternative<NewSourceRequest>(result)) << errorOf(input).toStdString();
    return std::holds_alternative<NewSourceRequest>(result) ? std::get<NewSourceRequest>(result)
                                                            : NewSourceRequest{};
}

TEST(SourceFormChecks, FirstFailedCheckWins) {
    struct Case {
        const char* what;
        std::function<void(SourceSetupInput&)> change;
        const char* error;
    };
    const Case cases[] = {
        {"name of spaces, before anything else",
         [](SourceSetupInput& i) {
             // Three fields are broken at once: name, host and guide address. Getting the name's
             // text back pins the order of the checks.
             i.name = QStringLiteral("   ");
             i.host.clear();
             i.epgUrl = QStringLiteral("ftp://x");
         },
         "Name is required"},
        {"blank host", [](SourceSetupInput& i) { i.host = QStringLiteral("  "); }, "All fields are required"},
        {"blank user, M3U field filled",
         [](SourceSetupInput& i) {
             // A filled M3U address doesn't make up for a missing Xtream field, since the mode
             // decides which fields count.
             i.username.clear();
             i.m3uUrl = QStringLiteral("http://list.example/a.m3u");
         },
         "All fields are required"},
        {"password of spaces", [](SourceSetupInput& i) { i.password = QStringLiteral(" \t"); },
         "All fields are required"},
        {"M3U without address",
         [](SourceSetupInput& i) {
             // The Xtream fields are still filled here, but they don't count in this mode, and the
             // missing address has a text of its own.
             i.xtream = false;
             i.m3uUrl = QStringLiteral("  ");
         },
         "URL is required"},
        {"days zero",
         [](SourceSetupInput& i) {
             // 0 and 366 are the nearest values outside the range. AutoSyncInterval below covers
             // the accepted ends, 1 and 365.
             i.autoSync = true;
             i.autoSyncDays = QStringLiteral("0");
         },
         "Auto-sync frequency must be between 1 and 365 days"},
        {"days 366",
         [](SourceSetupInput& i) {
             i.autoSync = true;
             i.autoSyncDays = QStringLiteral("366");
         },
         "Auto-sync frequency must be between 1 and 365 days"},
        {"days negative",
         [](SourceSetupInput& i) {
             i.autoSync = true;
             i.autoSyncDays = QStringLiteral("-3");
         },
         "Auto-sync frequency must be between 1 and 365 days"},
        {"days not a number",
         [](SourceSetupInput& i) {
             // The leading 7 isn't picked out of "7d": the text has to be a number as a whole.
             i.autoSync = true;
             i.autoSyncDays = QStringLiteral("7d");
         },
         "Auto-sync frequency must be a whole number"},
        {"days too long for an integer",
         [](SourceSetupInput& i) {
             // A 64-bit integer has at most 19 digits, so this text can't be converted at all. It
             // therefore gets the whole-number error and not the range error, although it consists
             // of digits alone.
             i.autoSync = true;
             i.autoSyncDays = QStringLiteral("99999999999999999999999");
         },
         "Auto-sync frequency must be a whole number"},
        {"guide over ftp",
         [](SourceSetupInput& i) { i.epgUrl = QStringLiteral("ftp://guide.example/e.xml"); },
         "Enter a valid URL"},
        {"guide without host", [](SourceSetupInput& i) { i.epgUrl = QStringLiteral("https://"); },
         "Enter a valid URL"},
        {"guide not an address", [](SourceSetupInput& i) { i.epgUrl = QStringLiteral("guide.xml"); },
         "Enter a valid URL"},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so a change made by one can't reach the next.
        SourceSetupInput input = xtreamInput();
        c.change(input);
        EXPECT_EQ(errorOf(input), QString::fromUtf8(c.error)) << c.what;
    }
}

TEST(SourceFormChecks, AutoSyncInterval) {
    struct Case {
        bool enabled;
        const char* days;
        std::optional<qint64> expected;
    };
    // With the switch off the text isn't judged, so even "abc" gives no interval instead of an
    // error. With it on, a blank text stands for 7 days and surrounding spaces are dropped.
    const Case cases[] = {
        {false, "40", std::nullopt},
        {false, "abc", std::nullopt},
        {true, "", 7},
        {true, " ", 7},
        {true, "1", 1},
        {true, "365", 365},
        {true, " 30 ", 30},
    };
    for (const Case& c : cases) {
        const auto parsed =
            source_form_rules::parseAutoSyncEveryDays(c.enabled, QString::fromUtf8(c.days), english());
        // The result has two layers: the variant separates an error text from a value, and the
        // optional inside says whether there is an interval. This must be an ASSERT because
        // std::get on the next line would throw on an error text.
        ASSERT_TRUE(std::holds_alternative<std::optional<qint64>>(parsed)) << c.days;
        EXPECT_EQ(std::get<std::optional<qint64>>(parsed), c.expected) << c.days;
    }
}

TEST(SourceFormRequest, XtreamValuesGoRawIntoThePlaylistAddress) {
    SourceSetupInput input = xtreamInput();
    input.name = QStringLiteral("  Living room ");
    // Trimming removes the outer spaces but not the final slash. "panel.example:8080/" followed by
    // "/get.php" gives the double slash expected below.
    input.host = QStringLiteral(" panel.example:8080/ ");
    input.password = QStringLiteral("a&b c");
    input.epgUrl = QStringLiteral(" https://guide.example/e.xml.gz ");
    const NewSourceRequest request = requestOf(input);
    EXPECT_EQ(request.name, QStringLiteral("Living room"));
    // Neither encoded nor normalised: the panel gets what was typed.
    EXPECT_EQ(request.url,
              QStringLiteral("panel.example:8080//get.php?username=ada&password=a&b c&type=m3u_plus"));
    EXPECT_EQ(request.xtreamPassword, QStringLiteral("a&b c"));
    EXPECT_EQ(request.epgUrl, QStringLiteral("https://guide.example/e.xml.gz"));

    const QJsonObject body = request.toJson();
    // QJsonObject returns its keys sorted, hence the alphabetical list. Comparing the whole list
    // also shows that no auto-sync key is sent.
    EXPECT_EQ(body.keys(),
              (QStringList{"epg_url", "name", "url", "xtream_host", "xtream_password", "xtream_username"}));
    EXPECT_EQ(body.value("xtream_host").toString(), QStringLiteral("panel.example:8080/"));
}

TEST(SourceFormRequest, OptionalKeysOnlyWhenSet) {
    SourceSetupInput input;
    input.xtream = false;
    input.name = QStringLiteral("List");
    input.m3uUrl = QStringLiteral("http://list.example/a.m3u");
    // A host left over from the other mode must not turn into an xtream_host key.
    input.host = QStringLiteral("http://ignored");
    input.autoSyncDays = QStringLiteral("12");  // the switch is off
    QJsonObject body = requestOf(input).toJson();
    EXPECT_EQ(body.keys(), (QStringList{"name", "url"}));

    // The switch is the one thing that changes, and the 12 typed earlier now takes effect.
    input.autoSync = true;
    body = requestOf(input).toJson();
    EXPECT_EQ(body.value("auto_sync_every_days").toInteger(), 12);
    EXPECT_FALSE(body.contains("xtream_host"));
}

TEST(SourceFormRules, PlainHttpRewriteIsCaseSensitive) {
    EXPECT_EQ(source_form_rules::toHttpScheme(QStringLiteral("https://h:1/p?q=https://x")),
              QStringLiteral("http://h:1/p?q=https://x"));
    EXPECT_EQ(source_form_rules::toHttpScheme(QStringLiteral("HTTPS://h")), QStringLiteral("HTTPS://h"));
    EXPECT_EQ(source_form_rules::toHttpScheme(QStringLiteral("http://h")), QStringLiteral("http://h"));
    EXPECT_EQ(source_form_rules::toHttpScheme(QStringLiteral("h.example")), QStringLiteral("h.example"));
}

TEST(SourceSetupTexts, EveryLanguageHasEveryText) {
    for (const QString& language : AppLocalizations::supportedLanguages()) {
        const AppLocalizations texts = AppLocalizations::lookup(language);
        for (const QString& id : source_setup_texts::allIds()) {
            const QByteArray key = id.toUtf8();
            // A text equal to its own id counts as missing.
            EXPECT_NE(texts.text(key.constData()), id) << language.toStdString() << " " << key.constData();
        }
    }
    // Words followed by a number keep their trailing space.
    EXPECT_EQ(source_setup_texts::bootSyncSourceWord(AppLocalizations::lookup(QStringLiteral("es"))),
              QStringLiteral("Fuente "));
    EXPECT_EQ(source_setup_texts::failedPrefix(AppLocalizations::lookup(QStringLiteral("fr"))),
              QString::fromUtf8("Échec : "));
}

}  // namespace
}  // namespace tavix
