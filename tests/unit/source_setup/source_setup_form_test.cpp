/*
 * Runs the source form against a fake backend and a fake panel. A test sets fields, starts
 * handleSubmit and waits for its task, then compares the form's state, the requests the servers
 * recorded and the sources handed to the owner. Tests of the plain-HTTP question hold the task
 * open instead, answer the question and only then wait. Each test builds its own harness, so
 * requests and recorded calls don't carry over.
 */
#include <gtest/gtest.h>
#include <QJsonArray>
#include <QSignalSpy>

#include "core/source_setup/source_setup_form_model.h"
#include "source_setup_harness.h"
#include "wait_for.h"

namespace tavix {
namespace {

using fakes::FakeResponse;
using test::SetupHarness;

// A form over the harness, recording what it hands to its owner.
struct FormHarness : SetupHarness {
    FormHarness() {
        // Created without a parent, so the harness owns it. The callback below captures this and
        // must not run after the harness is gone.
        form = new SourceSetupFormModel(formDependencies());
        form->setOnSourceCreated([this](const Source& source, const NewSourceRequest& sent) {
            created.append(source);
            sentValues.append(sent);
        });
    }
    // Runs before the base harness takes down the servers and clients the form uses. If a test has
    // already deleted the form, the QPointer is null and the delete does nothing.
    ~FormHarness() { delete form.data(); }

    // Sets just the mode and the three Xtream fields. The name keeps its default, "My IPTV", which
    // is enough to pass the checks.
    void fillXtream(const QString& host) {
        form->setXtreamMode(true);
        form->setHost(host);
        form->setUsername(test::kPanelUser);
        form->setPassword(test::kPanelPassword);
    }
    void submitAndWait() { test::waitFor(form->handleSubmit()); }
    // Goes by method and path alone, so a creation attempt counts whatever the backend answered.
    QList<fakes::RecordedRequest> creations() const {
        QList<fakes::RecordedRequest> posts;
        for (const auto& request : backend->server().requests()) {
            if (request.method == "POST" && request.path.endsWith(QLatin1String("/sources")))
                posts.append(request);
        }
        return posts;
    }

    QPointer<SourceSetupFormModel> form;
    QList<Source> created;
    QList<NewSourceRequest> sentValues;
};

TEST(SourceSetupForm, FreshFormDefaults) {
    FormHarness h;
    EXPECT_TRUE(h.form->xtreamMode());
    EXPECT_EQ(h.form->name(), QStringLiteral("My IPTV"));
    EXPECT_FALSE(h.form->autoSync());
    EXPECT_TRUE(h.form->passwordHidden());
    EXPECT_FALSE(h.form->submitting());
    EXPECT_TRUE(h.form->errorText().isEmpty());
}

TEST(SourceSetupForm, SwitchAndModeBehaviour) {
    FormHarness h;
    h.form->setAutoSync(true);
    EXPECT_EQ(h.form->autoSyncDays(), QStringLiteral("7"));
    // Turning the switch on supplied 7 the first time, but it must not overwrite the 30 typed
    // while it was off.
    h.form->setAutoSync(false);
    h.form->setAutoSyncDays(QStringLiteral("30"));
    h.form->setAutoSync(true);
    EXPECT_EQ(h.form->autoSyncDays(), QStringLiteral("30"));

    // A failed check shows its text; changing the mode clears it and keeps the typed values.
    h.form->setHost(QStringLiteral("http://typed"));
    // Username and password are still blank, so this submission ends at the input checks.
    h.submitAndWait();
    EXPECT_EQ(h.form->errorText(), QStringLiteral("All fields are required"));
    h.form->setXtreamMode(false);
    EXPECT_TRUE(h.form->errorText().isEmpty());
    EXPECT_EQ(h.form->host(), QStringLiteral("http://typed"));
    h.form->togglePasswordHidden();
    EXPECT_FALSE(h.form->passwordHidden());
}

TEST(SourceSetupForm, InputErrorsSendNothing) {
    FormHarness h;
    h.form->setName(QStringLiteral("  "));
    h.submitAndWait();
    EXPECT_EQ(h.form->errorText(), QStringLiteral("Name is required"));
    EXPECT_FALSE(h.form->submitting());
    // An untouched panel shows that the checks come before the connection test, not just before
    // the creation.
    EXPECT_TRUE(h.panel->server().requests().isEmpty());
    EXPECT_TRUE(h.creations().isEmpty());
}

TEST(SourceSetupForm, CreatesAnXtreamSourceAfterTheConnectionTest) {
    FormHarness h;
    h.fillXtream(h.panel->host());
    h.form->setAutoSyncDays(QStringLiteral("12"));  // the switch stays off
    // Has to exist before the submission starts, or the first change of text would be missed.
    QSignalSpy progress(h.form.data(), &SourceSetupFormModel::progressTextChanged);
    h.submitAndWait();

    EXPECT_TRUE(h.form->errorText().isEmpty()) << h.form->errorText().toStdString();
    EXPECT_FALSE(h.form->submitting());
    ASSERT_EQ(h.created.size(), 1);
    EXPECT_EQ(h.created.first().name(), QStringLiteral("My IPTV"));
    EXPECT_EQ(h.afterCreatedCalls, 1);
    EXPECT_GE(progress.count(), 2);  // "Verifying source...", then "Creating source..."
    // Success leaves the last progress text in place, whereas the provider failure test below
    // expects it to be cleared.
    EXPECT_EQ(h.form->progressText(), QStringLiteral("Creating source..."));

    const auto posts = h.creations();
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts.first().path, QStringLiteral("/api/profiles/%1/sources").arg(h.profileId));
    const QJsonObject body = posts.first().json().object();
    // The password "p&ss" goes into the address unencoded, so its "&" looks like a parameter
    // separator there. The xtream_password key carries it whole.
    EXPECT_EQ(body.value("url").toString(),
              h.panel->host() + "/get.php?username=ada&password=p&ss&type=m3u_plus");
    EXPECT_EQ(body.value("xtream_password").toString(), test::kPanelPassword);
    EXPECT_FALSE(body.contains("auto_sync_every_days"));
    EXPECT_FALSE(body.contains("epg_url"));

    // Only the backend hears the account's token.
    EXPECT_EQ(posts.first().header("Authorization"), "Bearer " + h.accessToken.toUtf8());
    for (const auto& request : h.panel->server().requests())
        EXPECT_FALSE(request.hasHeader("Authorization")) << request.path.toStdString();
}

TEST(SourceSetupForm, ProviderFailureShowsTheFormattedTextAndCreatesNothing) {
    FormHarness h;
    // Works although the form already exists, because its language service reads this field at the
    // time of the call.
    h.language = QStringLiteral("fr");
    h.fillXtream(h.panel->host());
    h.panel->injectAction(QString(), {FakeResponse::empty(401)});
    h.submitAndWait();
    EXPECT_FALSE(h.form->submitting());
    EXPECT_TRUE(h.form->progressText().isEmpty());
    // The status of the panel's answer, 401, is filled into the French text. Only the start is
    // compared, which leaves room for detail after it.
    EXPECT_TRUE(h.form->errorText().startsWith(
        QString::fromUtf8("La source distante a rejeté ou interrompu la synchronisation (HTTP 401)")))
        << h.form->errorText().toStdString();
    EXPECT_TRUE(h.creations().isEmpty());
    EXPECT_TRUE(h.created.isEmpty());
    // The typed values stay for another try.
    EXPECT_EQ(h.form->password(), test::kPanelPassword);
}

TEST(SourceSetupForm, PlainHttpOnlyWithTheUsersConsent) {
    FormHarness h;
    // This address speaks TLS to a port that has none, so the secure attempt fails and the form
    // has a plain address to ask about.
    h.fillXtream(h.secureHost());
    QSignalSpy asked(h.form.data(), &SourceSetupFormModel::awaitingHttpConsentChanged);
    // The task is kept and not awaited yet: it stays suspended until answerHttpFallback is called,
    // so waiting here would never end.
    auto submission = h.form->handleSubmit();
    ASSERT_TRUE(SetupHarness::waitUntil([&] { return h.form->awaitingHttpConsent(); }));
    EXPECT_TRUE(h.form->submitting());
    EXPECT_TRUE(h.creations().isEmpty());
    // The notice reports an established connection, so it must not appear while the question is
    // still open.
    EXPECT_TRUE(h.notices.isEmpty());

    h.form->answerHttpFallback(true);
    test::waitFor(submission);
    EXPECT_FALSE(h.form->awaitingHttpConsent());
    // One change when the question opens and one when it closes.
    EXPECT_EQ(asked.count(), 2);
    ASSERT_EQ(h.notices.size(), 1);
    EXPECT_EQ(
        h.notices.first().first,
        QStringLiteral("Connection established over HTTP (not encrypted). The server didn't accept HTTPS on "
                       "this port."));
    EXPECT_EQ(h.notices.first().second, 6000);
    const auto posts = h.creations();
    ASSERT_EQ(posts.size(), 1);
    const QJsonObject body = posts.first().json().object();
    // The source is created with the address that worked, not the typed one, and both the host key
    // and the playlist address must follow it. The owner gets the same rewritten values.
    EXPECT_EQ(body.value("xtream_host").toString(), h.plainHost());
    EXPECT_TRUE(body.value("url").toString().startsWith(h.plainHost() + "/get.php?"));
    ASSERT_EQ(h.sentValues.size(), 1);
    EXPECT_EQ(h.sentValues.first().xtreamHost, h.plainHost());
}

TEST(SourceSetupForm, DecliningPlainHttpKeepsTheSecureAddress) {
    FormHarness h;
    h.fillXtream(h.secureHost());
    auto submission = h.form->handleSubmit();
    ASSERT_TRUE(SetupHarness::waitUntil([&] { return h.form->awaitingHttpConsent(); }));
    // Taken while the question is open, so requests made up to then are already counted and any
    // later growth would come from going on after the refusal.
    const int panelRequests = h.panel->server().requests().size();
    h.form->answerHttpFallback(false);
    test::waitFor(submission);
    EXPECT_FALSE(h.form->submitting());
    // Declining ends the submission with the connection failure as its error instead of dropping
    // it silently.
    EXPECT_TRUE(
        h.form->errorText().startsWith(QStringLiteral("The remote source rejected or interrupted the sync")))
        << h.form->errorText().toStdString();
    EXPECT_TRUE(h.creations().isEmpty());
    EXPECT_TRUE(h.notices.isEmpty());
    // No plain-HTTP request went out.
    EXPECT_EQ(h.panel->server().requests().size(), panelRequests);
    EXPECT_EQ(h.form->host(), h.secureHost());
}

TEST(SourceSetupForm, UpperCaseSchemeFailsWithoutAsking) {
    FormHarness h;
    QString host = h.secureHost();
    host.replace(QStringLiteral("https://"), QStringLiteral("HTTPS://"));
    h.fillXtream(host);
    h.submitAndWait();
    EXPECT_FALSE(h.form->awaitingHttpConsent());
    EXPECT_FALSE(h.form->errorText().isEmpty());
    EXPECT_TRUE(h.creations().isEmpty());
}

TEST(SourceSetupForm, GuideContainerDecides) {
    struct Case {
        const char* what;
        // Takes the harness because the file has to be hosted on the panel of that very run, whose
        // address the returned link contains.
        std::function<QString(FormHarness&)> guide;
        bool creates;
    };
    const Case cases[] = {
        {"7-Zip guide",
         [](FormHarness& h) {
             // The length is given because the data contains a zero byte, at which a QByteArray
             // built from the bare literal would stop.
             h.panel->hostFile(QStringLiteral("/g.7z"), QByteArray("7z\xBC\xAF\x27\x1C\x00\x04", 8));
             return h.panel->fileUrl(QStringLiteral("/g.7z"));
         },
         false},
        {"unrecognised start",
         [](FormHarness& h) {
             h.panel->hostFile(QStringLiteral("/g.txt"), QByteArray("not a guide"));
             return h.panel->fileUrl(QStringLiteral("/g.txt"));
         },
         false},
        {"gzip guide",
         [](FormHarness& h) {
             h.panel->hostFile(QStringLiteral("/g.xml.gz"), QByteArray("<tv/>"), fakes::Compression::Gzip);
             return h.panel->fileUrl(QStringLiteral("/g.xml.gz"));
         },
         true},
        {"unreachable guide", [](FormHarness& h) { return h.panel->fileUrl(QStringLiteral("/missing.xml")); },
         true},
    };
    for (const Case& c : cases) {
        FormHarness h;
        h.fillXtream(h.panel->host());
        const QString guide = c.guide(h);
        // The added spaces must be gone again in epg_url, which is compared with the bare address.
        h.form->setEpgUrl(QStringLiteral("  ") + guide);
        h.submitAndWait();
        // A guide that can't be fetched doesn't block the creation: "/missing.xml" was not hosted,
        // yet one POST is expected. Content that was fetched and isn't a supported container does
        // block it.
        EXPECT_EQ(h.creations().size(), c.creates ? 1 : 0) << c.what;
        if (c.creates) {
            EXPECT_EQ(h.creations().first().json().object().value("epg_url").toString(), guide) << c.what;
        } else {
            EXPECT_EQ(h.form->errorText(),
                      QStringLiteral("Unsupported EPG format. Use .xml, .xml.gz, .xz or .zip (7-Zip isn't "
                                     "supported)."))
                << c.what;
            EXPECT_FALSE(h.form->submitting());
        }
    }
}

TEST(SourceSetupForm, ConflictAnswers) {
    FormHarness h;
    h.fillXtream(h.panel->host());
    h.submitAndWait();
    ASSERT_EQ(h.created.size(), 1);

    // The same address again: the account already has it.
    h.submitAndWait();
    // The form keeps its values after a success, so the second submission repeats the first one
    // unchanged.
    EXPECT_EQ(
        h.form->errorText(),
        QStringLiteral("This source already exists on this account. You can link it to the profile directly "
                       "instead of recreating it."));
    EXPECT_EQ(h.created.size(), 1);

    // A 409 for any other reason is a general failure.
    h.backend->route("POST", QStringLiteral("/profiles/{p}/sources"), [](const fakes::BackendRequest&) {
        return fakes::FakeBackend::error(409, "name_taken");
    });
    h.submitAndWait();
    EXPECT_TRUE(
        h.form->errorText().startsWith(QStringLiteral("The Tavix server failed while processing the sync")))
        << h.form->errorText().toStdString();
}

TEST(SourceSetupForm, AnswerWithoutSourceFails) {
    FormHarness h;
    h.fillXtream(h.panel->host());
    h.backend->route("POST", QStringLiteral("/profiles/{p}/sources"), [](const fakes::BackendRequest&) {
        // A success status isn't enough. Without a source in the body there is nothing to hand on,
        // so neither the owner's callback nor afterCreated may run.
        return FakeResponse::json(QJsonObject{{"ok", true}}, 201);
    });
    h.submitAndWait();
    EXPECT_FALSE(h.form->errorText().isEmpty());
    EXPECT_TRUE(h.created.isEmpty());
    EXPECT_EQ(h.afterCreatedCalls, 0);
}

TEST(SourceSetupForm, RemovedFormStillCreatesButCallsNothing) {
    FormHarness h;
    h.fillXtream(h.panel->host());
    auto submission = h.form->handleSubmit();
    // The form goes away while its submission is still under way. The task carries on without it:
    // the POST goes out and the afterCreated service runs, but the callback set on the form is
    // dropped with it.
    delete h.form.data();
    test::waitFor(submission);
    EXPECT_EQ(h.creations().size(), 1);
    EXPECT_EQ(h.afterCreatedCalls, 1);
    EXPECT_TRUE(h.created.isEmpty());
}

TEST(SourceSetupForm, M3uSourceWithAutoSync) {
    FormHarness h;
    h.panel->hostFile(QStringLiteral("/list.m3u"), h.panel->m3uPlaylist());
    h.form->setXtreamMode(false);
    h.form->setM3uUrl(h.panel->fileUrl(QStringLiteral("/list.m3u")));
    h.form->setHost(QStringLiteral("http://left-over"));
    h.form->setAutoSync(true);
    // Must come after setAutoSync, which would fill an empty field with 7. Clearing it afterwards
    // tests that a blank text counts as 7 at submission.
    h.form->setAutoSyncDays(QString());
    h.submitAndWait();
    ASSERT_EQ(h.creations().size(), 1) << h.form->errorText().toStdString();
    const QJsonObject body = h.creations().first().json().object();
    EXPECT_EQ(body.value("auto_sync_every_days").toInteger(), 7);
    EXPECT_FALSE(body.contains("xtream_host"));
    ASSERT_EQ(h.sentValues.size(), 1);
    EXPECT_FALSE(h.sentValues.first().isXtream());
}

}  // namespace
}  // namespace tavix
