/*
 * Checks how text typed into the source form becomes a validated result, first through the free
 * function validateSourceForm and then through SourceFormModel, which holds the same fields and
 * emits `reported`. The function tests start from a complete Xtream or M3U input, change some
 * fields and look at the returned optional, where nullopt stands for a form that can't be used.
 * The model tests call setters in a fixed order and read the state in between. Signal counts are
 * running totals since the QSignalSpy was created, so adding or moving a setter shifts the numbers
 * after it.
 */
#include <gtest/gtest.h>
#include <QJsonDocument>
#include <QSignalSpy>

#include "core/sources/source_form_data.h"
#include "core/sources/source_form_model.h"

namespace tavix {
namespace {

// A complete Xtream form. It leaves xtreamMode and name alone, so it depends on the defaults of
// SourceFormInput. The spaces around each value make trimming visible, and the `&` and `=` in the
// password show how it enters the URL.
SourceFormInput xtreamInput() {
    SourceFormInput input;
    input.serverUrl = QStringLiteral("  http://panel.example:8080 ");
    input.username = QStringLiteral(" ada ");
    input.password = QStringLiteral(" s3cr&t=x ");
    return input;
}

SourceFormInput m3uInput() {
    SourceFormInput input;
    input.xtreamMode = false;
    input.m3uUrl = QStringLiteral(" http://lists.example/tv.m3u ");
    return input;
}

// The outer spaces go, but nothing inside the values changes: `s3cr&t=x` stands in the query
// without percent-encoding, and the address is the trimmed server followed by /get.php.
TEST(SourceForm, XtreamAddressKeepsCredentialsAsTyped) {
    const auto data = validateSourceForm(xtreamInput());
    ASSERT_TRUE(data);
    // The input never sets a name, so this one is the default of the form.
    EXPECT_EQ(data->name, QStringLiteral("My IPTV"));
    EXPECT_EQ(
        data->url,
        QStringLiteral("http://panel.example:8080/get.php?username=ada&password=s3cr&t=x&type=m3u_plus"));
    EXPECT_EQ(data->xtreamHost, QStringLiteral("http://panel.example:8080"));
    EXPECT_EQ(data->xtreamUsername, QStringLiteral("ada"));
    EXPECT_EQ(data->xtreamPassword, QStringLiteral("s3cr&t=x"));
    EXPECT_EQ(data->epgUrl, std::nullopt);
    EXPECT_EQ(data->autoSyncEveryDays, std::nullopt);
}

TEST(SourceForm, IncompleteOrInvalidInputReportsNothing) {
    const struct {
        const char* what;
        // Each change is applied to a fresh valid input, so a row fails for the rule it names. The
        // first row instead replaces the whole input with the defaults.
        std::function<void(SourceFormInput&)> change;
    } cases[] = {
        {"defaults (Xtream fields empty)", [](SourceFormInput& in) { in = SourceFormInput(); }},
        {"blank name", [](SourceFormInput& in) { in.name = QStringLiteral("   "); }},
        {"no server", [](SourceFormInput& in) { in.serverUrl = QStringLiteral(" "); }},
        {"no user name", [](SourceFormInput& in) { in.username.clear(); }},
        {"blank password", [](SourceFormInput& in) { in.password = QStringLiteral("  "); }},
        {"M3U mode without address",
         [](SourceFormInput& in) {
             in.xtreamMode = false;
             in.m3uUrl = QStringLiteral("  ");
         }},
        {"guide without host", [](SourceFormInput& in) { in.epgUrl = QStringLiteral("http://"); }},
        {"guide with ftp",
         [](SourceFormInput& in) { in.epgUrl = QStringLiteral("ftp://guide.example/x.xml"); }},
        {"guide without scheme",
         [](SourceFormInput& in) { in.epgUrl = QStringLiteral("guide.example/x.xml"); }},
        {"days 0",
         [](SourceFormInput& in) {
             // The switch has to be on in the days rows, because the text is ignored while it is
             // off and the form would pass. 0 and 366 lie just outside the accepted range of 1 to
             // 365.
             in.autoSync = true;
             in.autoSyncDays = QStringLiteral("0");
         }},
        {"days 366",
         [](SourceFormInput& in) {
             in.autoSync = true;
             in.autoSyncDays = QStringLiteral("366");
         }},
        {"days not a number",
         [](SourceFormInput& in) {
             in.autoSync = true;
             // Leading digits are not enough; the whole text must be a number.
             in.autoSyncDays = QStringLiteral("7d");
         }},
    };
    for (const auto& c : cases) {
        SourceFormInput input = xtreamInput();
        c.change(input);
        EXPECT_EQ(validateSourceForm(input), std::nullopt) << c.what;
    }
}

TEST(SourceForm, GuideAddressAndIntervalRules) {
    const struct {
        const char* epg;
        bool autoSync;
        const char* days;
        // nullopt here means a valid form without a guide address, unlike the nullopt for the
        // whole form in the test above.
        std::optional<QString> expectedEpg;
        std::optional<int> expectedDays;
    } cases[] = {
        {" HTTPS://Guide.example/epg.xml.gz ", false, "", QStringLiteral("HTTPS://Guide.example/epg.xml.gz"),
         std::nullopt},
        {"", true, "", std::nullopt, 7},
        {"", true, "  ", std::nullopt, 7},
        {"", true, "1", std::nullopt, 1},
        {"", true, "365", std::nullopt, 365},
        // The days text counts only while the switch is on.
        {"", false, "999", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        // The M3U input is complete by itself, so just the guide and the interval decide the
        // outcome. A padded guide address is trimmed but keeps its upper-case scheme, and blank
        // days with the switch on give 7.
        SourceFormInput input = m3uInput();
        input.epgUrl = QString::fromUtf8(c.epg);
        input.autoSync = c.autoSync;
        input.autoSyncDays = QString::fromUtf8(c.days);
        const auto data = validateSourceForm(input);
        // The lines below dereference the optional, so a rejected row has to end the test here.
        ASSERT_TRUE(data) << c.epg << " " << c.days;
        EXPECT_EQ(data->epgUrl, c.expectedEpg) << c.epg;
        EXPECT_EQ(data->autoSyncEveryDays, c.expectedDays) << c.days;
    }
}

TEST(SourceForm, JsonKeepsTheDocumentedMemberOrder) {
    const auto m3u = validateSourceForm(m3uInput());
    ASSERT_TRUE(m3u);
    // Comparing bytes pins the member order, which an object comparison would not notice. A
    // missing guide is written as an empty string, while the Xtream members and the interval are
    // left out altogether.
    EXPECT_EQ(m3u->toJsonText(),
              QByteArray(R"({"name":"My IPTV","url":"http://lists.example/tv.m3u","epg_url":""})"));

    SourceFormInput full = xtreamInput();
    full.name = QStringLiteral("Salon \"TV\"");
    full.epgUrl = QStringLiteral("http://guide.example/epg.xml");
    full.autoSync = true;
    full.autoSyncDays = QStringLiteral("3");
    const auto xtream = validateSourceForm(full);
    ASSERT_TRUE(xtream);
    EXPECT_EQ(xtream->toJsonText(),
              QByteArray(
                  R"({"name":"Salon \"TV\"",)"
                  R"("url":"http://panel.example:8080/get.php?username=ada&password=s3cr&t=x&type=m3u_plus",)"
                  R"("xtream_host":"http://panel.example:8080","xtream_username":"ada",)"
                  R"("xtream_password":"s3cr&t=x","epg_url":"http://guide.example/epg.xml",)"
                  R"("auto_sync_every_days":3})"));
    // The text form and the object form say the same.
    EXPECT_EQ(QJsonDocument::fromJson(xtream->toJsonText()).object(), xtream->toJson());
}

TEST(SourceFormModel, ReportsAfterEveryChangeButNotForThePasswordEye) {
    SourceFormModel form;
    // The spy must exist before the first report, or the counts below would be one short.
    QSignalSpy reports(&form, &SourceFormModel::reported);

    // The first report of a new form: the name is there, the Xtream fields are not.
    form.report();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_FALSE(form.isValid());
    EXPECT_TRUE(form.dataForView().isNull());

    form.setServerUrl(QStringLiteral("http://panel.example"));
    form.setUsername(QStringLiteral("ada"));
    form.setPassword(QStringLiteral("pw"));
    // One explicit report plus one for each of the three setters makes 4. The form becomes valid
    // with the password, the last missing field.
    EXPECT_EQ(reports.size(), 4);
    ASSERT_TRUE(form.isValid());
    EXPECT_EQ(form.dataForView().toMap().value(QStringLiteral("xtream_username")).toString(),
              QStringLiteral("ada"));

    form.togglePasswordHidden();
    EXPECT_FALSE(form.passwordHidden());
    EXPECT_EQ(reports.size(), 4);

    // Switching the mode reports at once with the other mode's fields, and
    // keeps what was typed in the fields now hidden.
    form.setXtreamMode(false);
    EXPECT_EQ(reports.size(), 5);
    // The M3U address is still empty, so the Xtream values typed earlier don't make the form valid
    // in this mode.
    EXPECT_FALSE(form.isValid());
    form.setM3uUrl(QStringLiteral("http://lists.example/tv.m3u"));
    ASSERT_TRUE(form.isValid());
    // The Xtream text is still held by the form, but the result for M3U mode must not carry it.
    EXPECT_EQ(form.current()->xtreamHost, std::nullopt);
    form.setXtreamMode(true);
    ASSERT_TRUE(form.isValid());
    EXPECT_EQ(form.current()->xtreamPassword, QStringLiteral("pw"));
}

TEST(SourceFormModel, TheSwitchFillsSevenDaysAndAnEmptyFieldStillMeansSeven) {
    SourceFormModel form;
    form.setXtreamMode(false);
    form.setM3uUrl(QStringLiteral("http://lists.example/tv.m3u"));
    // Created after the two setters above, so their reports are not counted.
    QSignalSpy reports(&form, &SourceFormModel::reported);

    // Filling in the days belongs to the same change: the view gets one report, not a second one
    // for the new text.
    form.setAutoSync(true);
    EXPECT_EQ(reports.size(), 1);
    EXPECT_EQ(form.autoSyncDays(), QStringLiteral("7"));
    ASSERT_TRUE(form.isValid());
    EXPECT_EQ(form.current()->autoSyncEveryDays, 7);

    form.setAutoSyncDays(QStringLiteral("366"));
    EXPECT_FALSE(form.isValid());
    // Empty text falls back to 7, whereas 366 above made the whole form invalid.
    form.setAutoSyncDays(QString());
    ASSERT_TRUE(form.isValid());
    EXPECT_EQ(form.current()->autoSyncEveryDays, 7);

    // Typed days survive the switch going off and on again.
    form.setAutoSyncDays(QStringLiteral("30"));
    form.setAutoSync(false);
    EXPECT_EQ(form.current()->autoSyncEveryDays, std::nullopt);
    // The field holds 30 by now, so switching on must not write 7 over it.
    form.setAutoSync(true);
    EXPECT_EQ(form.autoSyncDays(), QStringLiteral("30"));
    EXPECT_EQ(form.current()->autoSyncEveryDays, 30);
}

}  // namespace
}  // namespace tavix
