/*
 * Follows an announcement from the backend's JSON to the banner a user can dismiss.
 * AnnouncementNotifier fetches and parses it, DismissedAnnouncementHashNotifier keeps the last
 * dismissal in the preferences, and AnnouncementBannerModel combines both with the route to decide
 * whether anything shows. BannerFixture wires the three to a fake backend; its restart() stands
 * for a new run of the app over the same preferences. Most steps are asynchronous, so the helpers
 * wait for their task before a test looks at the banner.
 */
#include <gtest/gtest.h>
#include <QJsonDocument>
#include <QSignalSpy>

#include "core/signin/announcement_banner_model.h"
#include "core/signin/announcement_info.h"
#include "core/signin/announcement_notifier.h"
#include "core/signin/dismissed_announcement_hash_notifier.h"
#include "signin_harness.h"
#include "wait_for.h"

namespace tavix {
namespace {

using fakes::InjectedFailure;
using test::SigninHarness;
using namespace std::chrono_literals;

QJsonValue parse(const char* json) {
    // A Qt JSON document has an array or an object at its root, so the text is wrapped in an array
    // and taken out again. That lets bare values such as null or "Hi" be tested too.
    const auto document = QJsonDocument::fromJson(QByteArray("[") + json + "]");
    return document.array().at(0);
}

// Two kinds of bad input are kept apart: null, an empty message or a missing one mean that there
// is no announcement, while a value of the wrong type throws.
TEST(AnnouncementInfo, ReadsTheBackendAnswer) {
    EXPECT_FALSE(AnnouncementInfo::fromJson(parse("null")).has_value());
    EXPECT_FALSE(AnnouncementInfo::fromJson(parse(R"({"message": ""})")).has_value());
    EXPECT_FALSE(AnnouncementInfo::fromJson(parse(R"({"severity": "critical"})")).has_value());

    const auto plain = AnnouncementInfo::fromJson(parse(R"({"message": "Hello"})"));
    ASSERT_TRUE(plain.has_value());
    // A missing severity is read as "info".
    EXPECT_EQ(plain->severity(), QStringLiteral("info"));
    EXPECT_FALSE(plain->hasCta());

    const auto emptyUrl =
        AnnouncementInfo::fromJson(parse(R"({"message": "Hi", "cta_label": "Go", "cta_url": ""})"));
    ASSERT_TRUE(emptyUrl.has_value());
    // A label alone makes no call to action: an empty address counts like a missing one.
    EXPECT_FALSE(emptyUrl->hasCta());

    // The unknown field "extra" is ignored, so the backend can add fields without breaking the
    // parser.
    const auto full = AnnouncementInfo::fromJson(parse(
        R"({"message": "Hi", "severity": "warning", "cta_label": "Go", "cta_url": "https://x.io", "extra": 1})"));
    ASSERT_TRUE(full.has_value());
    EXPECT_TRUE(full->hasCta());
    EXPECT_EQ(full->severity(), QStringLiteral("warning"));

    for (const char* bad : {R"({"message": 5})", R"({"message": "Hi", "severity": 1})",
                            R"({"message": "Hi", "cta_url": {}})", R"(["Hi"])", R"("Hi")"}) {
        EXPECT_THROW(AnnouncementInfo::fromJson(parse(bad)), std::exception) << bad;
    }
}

TEST(AnnouncementInfo, FingerprintIsStableAndCoversEveryField) {
    const AnnouncementInfo base(QStringLiteral("Maintenance tonight at 22:00"), QStringLiteral("warning"),
                                std::nullopt, std::nullopt);
    // The same value in every run of the program (no per-process seed).
    EXPECT_EQ(base.fingerprint(), QStringLiteral("warning:17217068343935964512:null:null"));

    // Each entry differs from base in exactly one field, so a field left out of the fingerprint
    // makes its own entry fail.
    const AnnouncementInfo variants[] = {
        AnnouncementInfo(base.message(), QStringLiteral("critical"), std::nullopt, std::nullopt),
        AnnouncementInfo(QStringLiteral("Maintenance tonight at 23:00"), base.severity(), std::nullopt,
                         std::nullopt),
        AnnouncementInfo(base.message(), base.severity(), QStringLiteral("Read"), std::nullopt),
        AnnouncementInfo(base.message(), base.severity(), std::nullopt, QStringLiteral("https://x.io")),
        // An empty label is not the same as none.
        AnnouncementInfo(base.message(), base.severity(), QString(), std::nullopt),
    };
    for (const auto& variant : variants)
        EXPECT_NE(variant.fingerprint(), base.fingerprint()) << variant.fingerprint().toStdString();
}

// Only the exact lower-case names get a style of their own. "CRITICAL", an unknown name and an
// empty one all fall back to the style of "info".
TEST(AnnouncementBannerModel, SeverityStylesCompareExactly) {
    const struct {
        const char* severity;
        const char* accent;
        const char* icon;
    } cases[] = {
        {"critical", "danger", "priority_high"},
        {"warning", "warning", "warning"},
        {"info", "primary", "info"},
        {"CRITICAL", "primary", "info"},
        {"news", "primary", "info"},
        {"", "primary", "info"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnnouncementBannerModel::accentFor(QString::fromUtf8(c.severity)),
                  QString::fromUtf8(c.accent));
        EXPECT_EQ(AnnouncementBannerModel::iconFor(QString::fromUtf8(c.severity)), QString::fromUtf8(c.icon));
    }
}

// The banner over a FakeBackend: the announcement holder, the dismissal
// holder over the harness's preferences, and a recording URL opener.
struct BannerFixture {
    BannerFixture() {
        // Created once and kept across restart(), so an announcement loaded earlier is still there
        // after it; only the dismissal holder and the banner are new.
        announcement = std::make_unique<AnnouncementNotifier>(h.client);
        restart();
    }

    // A new run over the same preferences.
    void restart() {
        // The banner holds a plain pointer to the dismissal holder, which the next line replaces,
        // so the banner has to go first.
        banner.reset();
        dismissed = std::make_unique<DismissedAnnouncementHashNotifier>(h.tokens);
        // The stored dismissal is loaded before the banner exists, so the banner does not start
        // out from an unread one.
        auto loading = dismissed->load();
        test::waitFor(loading);
        banner = std::make_unique<AnnouncementBannerModel>(announcement.get(), dismissed.get(),
                                                           [this](const QUrl& url) {
                                                               // Records the address instead of opening it, and
                                                               // reports success.
                                                               opened << url.toString();
                                                               return true;
                                                           });
    }

    // Returns only after the refresh has ended, so the banner can be checked right away.
    void publish(const QJsonValue& body) {
        h.backend->setAnnouncement(body);
        auto refreshing = announcement->refresh();
        test::waitFor(refreshing);
    }

    void dismiss() {
        auto task = banner->dismissShown();
        test::waitFor(task);
    }

    // Destroyed in reverse order: the banner goes before the two holders it points to, and these
    // go before the harness whose client and tokens they were given.
    SigninHarness h;
    std::unique_ptr<AnnouncementNotifier> announcement;
    std::unique_ptr<DismissedAnnouncementHashNotifier> dismissed;
    std::unique_ptr<AnnouncementBannerModel> banner;
    QStringList opened;
};

// An empty argument leaves its field out instead of sending an empty string. The message is the
// exception: it is put in even when empty, which the "empty message" case needs.
QJsonObject announcementJson(const QString& message, const QString& severity = QString(),
                             const QString& label = QString(), const QString& url = QString()) {
    QJsonObject object{{QStringLiteral("message"), message}};
    if (!severity.isEmpty())
        object.insert(QStringLiteral("severity"), severity);
    if (!label.isEmpty())
        object.insert(QStringLiteral("cta_label"), label);
    if (!url.isEmpty())
        object.insert(QStringLiteral("cta_url"), url);
    return object;
}

TEST(AnnouncementBannerModel, ShowsTheAnnouncementUntilDismissedAcrossRestarts) {
    BannerFixture f;
    EXPECT_FALSE(f.banner->shown());  // nothing loaded yet
    f.publish(announcementJson(QStringLiteral("Maintenance tonight"), QStringLiteral("critical")));
    ASSERT_TRUE(f.banner->shown());
    EXPECT_EQ(f.banner->message(), QStringLiteral("Maintenance tonight"));
    EXPECT_EQ(f.banner->accent(), QStringLiteral("danger"));
    EXPECT_FALSE(f.banner->hasCta());

    f.dismiss();
    EXPECT_FALSE(f.banner->shown());
    // Drops the dismissal held in memory, so what hides the banner below must have been read back
    // from the preferences.
    f.restart();
    f.publish(announcementJson(QStringLiteral("Maintenance tonight"), QStringLiteral("critical")));
    EXPECT_FALSE(f.banner->shown());

    // Any change of the announcement shows it again.
    f.publish(announcementJson(QStringLiteral("Maintenance tonight"), QStringLiteral("warning")));
    EXPECT_TRUE(f.banner->shown());
}

TEST(AnnouncementBannerModel, OnlyTheLastDismissalIsRemembered) {
    BannerFixture f;
    const auto first = announcementJson(QStringLiteral("First"));
    const auto second = announcementJson(QStringLiteral("Second"));
    f.publish(first);
    f.dismiss();
    f.publish(second);
    EXPECT_TRUE(f.banner->shown());
    f.dismiss();
    // The second dismissal took the place of the first, so the first announcement counts as new
    // again. A list of all dismissals would keep it hidden.
    f.publish(first);
    EXPECT_TRUE(f.banner->shown());
}

TEST(AnnouncementBannerModel, NoBannerWithoutAnAnnouncement) {
    const struct {
        const char* name;
        // Returns void because ASSERT_TRUE is used inside one of the lambdas. A failure there
        // leaves only the lambda, not the test.
        std::function<void(BannerFixture&)> arrange;
    } cases[] = {
        {"null body", [](BannerFixture& f) { f.publish(QJsonValue(QJsonValue::Null)); }},
        {"empty message", [](BannerFixture& f) { f.publish(announcementJson(QString())); }},
        {"wrong field type",
         [](BannerFixture& f) {
             f.publish(QJsonObject{{QStringLiteral("message"), QStringLiteral("x")},
                                   {QStringLiteral("severity"), 3}});
         }},
        {"server failure after one was shown",
         [](BannerFixture& f) {
             f.publish(announcementJson(QStringLiteral("Shown")));
             ASSERT_TRUE(f.banner->shown());
             // The failure is injected after the first publish(), so this case proves that a
             // failed refresh takes down a banner that was already up.
             f.h.backend->injectFailure("GET", QStringLiteral("/announcement"), InjectedFailure::status(500));
             auto refreshing = f.announcement->refresh();
             test::waitFor(refreshing);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BannerFixture f;
        c.arrange(f);
        // A failed or unusable answer also ends loading: loaded means that the question is
        // settled, not that an announcement exists.
        EXPECT_TRUE(f.announcement->state().loaded);
        EXPECT_FALSE(f.banner->shown());
    }
}

TEST(AnnouncementBannerModel, AnAnswerThatNeverComesCountsAsNoneAfterFiveSeconds) {
    BannerFixture f;
    f.h.backend->injectFailure("GET", QStringLiteral("/announcement"), InjectedFailure::hanging());
    auto refreshing = f.announcement->refresh();
    // Makes sure that the request is under way before the clock moves, so the five seconds are
    // counted from a wait that has begun.
    ASSERT_TRUE(SigninHarness::waitUntil(
        [&] { return f.h.backend->requestCount("GET", QStringLiteral("/announcement")) == 1; }));
    f.h.clock->advance(4999ms);
    // Lets a timeout that came too early take effect, so the check at 4999 ms could notice it. The
    // next millisecond completes the 5000.
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.announcement->state().loaded);
    f.h.clock->advance(1ms);
    test::waitFor(refreshing);
    EXPECT_TRUE(f.announcement->state().loaded);
    EXPECT_FALSE(f.announcement->state().info.has_value());
}

TEST(AnnouncementBannerModel, LoginPagesOnlyBannerFollowsTheRoute) {
    BannerFixture f;
    f.publish(announcementJson(QStringLiteral("Hello")));
    f.banner->setLoginPagesOnly(true);
    QSignalSpy changes(f.banner.get(), &AnnouncementBannerModel::changed);
    const struct {
        const char* path;
        bool shown;
    } steps[] = {
        {"", false}, {"/login", true}, {"/tv-login", true}, {"/home", false}, {"", false}, {"/login", true},
    };
    // An empty path is not a login page, while /tv-login is one. The last two steps come back from
    // a hidden state, so the model has to judge each path afresh.
    for (const auto& step : steps) {
        f.banner->setRoutePath(QString::fromUtf8(step.path));
        EXPECT_EQ(f.banner->shown(), step.shown) << step.path;
    }
    EXPECT_EQ(changes.size(), 4);
    // Without the restriction the route no longer matters, and the banner shows on /home too.
    f.banner->setLoginPagesOnly(false);
    f.banner->setRoutePath(QStringLiteral("/home"));
    EXPECT_TRUE(f.banner->shown());
}

TEST(AnnouncementBannerModel, CallToActionOpensOnlyWebAddressesAndDismissesEitherWay) {
    const struct {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://status.tavix.app/incident", true},
        {"http://status.tavix.app", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"tavix://settings", false},
        {"not a url at all", false},
    };
    // Each address gets a fixture of its own, since a dismissal stored by one case would hide the
    // same or count against the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        BannerFixture f;
        f.publish(announcementJson(QStringLiteral("News"), QString(), QStringLiteral("Read"),
                                   QString::fromUtf8(c.url)));
        // Holds for the refused addresses as well: the button depends on a label and an address
        // being present, and the scheme is judged only when it is pressed.
        ASSERT_TRUE(f.banner->hasCta());
        EXPECT_EQ(f.banner->ctaLabel(), QStringLiteral("Read"));
        f.banner->openCta();
        // openCta() hands back no task to wait for, so the end of the dismissal is seen by the
        // banner going away. It must go away for refused addresses too.
        ASSERT_TRUE(SigninHarness::waitUntil([&] { return !f.banner->shown(); }));
        EXPECT_EQ(f.opened.size(), c.opens ? 1 : 0);
        if (c.opens) {
            EXPECT_EQ(f.opened.first(), QString::fromUtf8(c.url));
        }
    }
}

TEST(AnnouncementBannerModel, ADismissalThatCannotBeStoredLeavesTheBannerUp) {
    BannerFixture f;
    f.publish(announcementJson(QStringLiteral("Hello")));
    // Set after publish(), so only the write of the dismissal fails.
    f.h.preferences->setWritesFail(true);
    f.dismiss();
    // The banner follows what was stored: hiding it here would bring it back at the next start.
    // The failure also stays inside dismissShown(), as nothing is thrown out of dismiss().
    EXPECT_TRUE(f.banner->shown());
}

TEST(AnnouncementNotifier, OnlyTheNewestRefreshPublishes) {
    BannerFixture f;
    f.h.backend->setAnnouncement(announcementJson(QStringLiteral("Old")));
    // times(1) limits the delayed answer to the first request. The second one gets the
    // announcement set above, so "Old" is what the newer refresh brings.
    f.h.backend->injectFailure(
        "GET", QStringLiteral("/announcement"),
        InjectedFailure::status(200, announcementJson(QStringLiteral("Slow"))).withDelay(1000ms).times(1));
    auto slow = f.announcement->refresh();
    // The second refresh may start only once the first request has reached the backend; otherwise
    // the delayed answer could go to the wrong one.
    ASSERT_TRUE(SigninHarness::waitUntil(
        [&] { return f.h.backend->requestCount("GET", QStringLiteral("/announcement")) == 1; }));
    auto fresh = f.announcement->refresh();
    test::waitFor(fresh);
    // Waits for the late answer as well, so the check below sees the state after "Slow" had its
    // chance to overwrite "Old".
    test::waitFor(slow);
    ASSERT_TRUE(f.announcement->state().info.has_value());
    EXPECT_EQ(f.announcement->state().info->message(), QStringLiteral("Old"));
}

}  // namespace
}  // namespace tavix
