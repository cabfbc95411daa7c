/*
 * Runs the development backend through the app's own HTTP client, from sign-in and onboarding to
 * refused profiles and added sources. DevHarness supplies both the environment and the client, and
 * signIn() has to come before the profile and source routes are used. Answers are read with the
 * app's own parsers, so a reply in a shape the app cannot read fails here too. Several tests also
 * ask the backend object directly, to confirm that a refused or repeated request stored nothing.
 */
#include <gtest/gtest.h>

#include <QJsonArray>

#include "core/profiles/profile_list.h"
#include "core/xtream/xtream_client.h"
#include "dev_harness.h"
#include "fakes/backend/fake_backend.h"
#include "fakes/backend/fake_profile_routes.h"
#include "fakes/backend/fake_source_routes.h"
#include "models/source.h"

namespace tavix {
namespace {

using test::DevHarness;

// A missing or wrongly typed "sources" value gives an empty list and no error, so callers check
// the size before they use front().
QList<Source> sourcesOf(const QJsonValue& answer) {
    QList<Source> sources;
    for (const QJsonValue& value : answer.toObject().value("sources").toArray())
        sources.append(Source::fromJson(value.toObject(), QStringLiteral("sources")));
    return sources;
}

TEST(DevBackendTest, DemoAccountSignsInWithoutProfileOrSourceSoOnboardingRuns) {
    DevHarness h;
    ASSERT_FALSE(h.environment->demoPassword().isEmpty());

    // One added character makes the password wrong whatever was generated for this run.
    auto wrong = h.backendClient->post(QStringLiteral("/auth/login"),
                                       QJsonObject{{"email", h.environment->demoEmail()},
                                                   {"password", h.environment->demoPassword() + "x"}});
    EXPECT_EQ(DevHarness::statusOf(std::move(wrong)), 401);

    h.signIn();
    auto mine = h.backendClient->get(QStringLiteral("/users/me/sources"));
    const QJsonValue sources = test::waitFor(std::move(mine)).json.toObject().value("sources");
    // Checked before isEmpty(), because toArray() on a missing value also gives an empty array and
    // would hide a reply without the key.
    ASSERT_TRUE(sources.isArray());
    EXPECT_TRUE(sources.toArray().isEmpty());

    auto profiles = h.backendClient->get(QStringLiteral("/profiles"));
    EXPECT_TRUE(profilesFromAnswer(test::waitFor(std::move(profiles)).json).isEmpty());
}

TEST(DevBackendTest, GeneratedPasswordsDifferPerRunAndGivenOnesAreKept) {
    // Both harnesses are alive at once, so the passwords compared belong to two separate
    // environments.
    DevHarness first;
    DevHarness second;
    EXPECT_NE(first.environment->demoPassword(), second.environment->demoPassword());
    EXPECT_NE(first.environment->panelPassword(), second.environment->panelPassword());

    auto options = DevHarness::smallOptions(nullptr);
    options.demoPassword = QStringLiteral("chosen-pass");
    // The space, slash and ampersand matter in a query string: an unencoded "&" would end the
    // password after "with" and start another parameter.
    options.panelPassword = QStringLiteral("panel pass/with&odd chars");
    DevHarness chosen(options);
    EXPECT_EQ(chosen.environment->demoPassword(), QStringLiteral("chosen-pass"));
    chosen.signIn();
    // The panel accepts its own odd password through the app's own encoding.
    const QString url = chosen.environment->panelUrl() + "/player_api.php?username=" +
                        XtreamClient::encodeComponent(chosen.environment->panelUsername()) +
                        "&password=" + XtreamClient::encodeComponent(options.panelPassword);
    // toInt() gives 0 when any step of the path is missing, so only a real acceptance yields 1.
    EXPECT_EQ(chosen.fetch(url).json.toObject().value("user_info").toObject().value("auth").toInt(), 1);
}

TEST(DevBackendTest, OnboardingCreatesTheProfileWithItsSourceAndAReplayCreatesNothing) {
    DevHarness h;
    h.signIn();
    // The last argument is the idempotency key. The replay further down uses "key-1" again, so the
    // backend must recognise it.
    const QJsonObject answer = h.createProfile(QStringLiteral("Ada"), h.wizardSource(), "key-1");
    const QString profileId = answer.value("profile").toObject().value("id").toString();
    ASSERT_FALSE(profileId.isEmpty());

    auto listing = h.backendClient->get(QStringLiteral("/profiles"));
    const QList<Profile> profiles = profilesFromAnswer(test::waitFor(std::move(listing)).json);
    ASSERT_EQ(profiles.size(), 1);
    EXPECT_EQ(profiles.front().id(), profileId);
    EXPECT_EQ(profiles.front().name(), QStringLiteral("Ada"));
    EXPECT_FALSE(profiles.front().hasPin());

    // The source was sent inside the profile request, so finding it here shows that one call
    // created both and linked them.
    auto forProfile = h.backendClient->get(QStringLiteral("/profiles/%1/sources").arg(profileId));
    const QList<Source> sources = sourcesOf(test::waitFor(std::move(forProfile)).json);
    ASSERT_EQ(sources.size(), 1);
    EXPECT_TRUE(sources.front().isXtream());
    EXPECT_EQ(sources.front().xtreamHost(), std::optional<QString>(h.environment->panelUrl()));
    EXPECT_FALSE(sources.front().epgUrl().has_value());

    // The same source must also appear once in the account's own list, which was empty before
    // onboarding.
    auto mine = h.backendClient->get(QStringLiteral("/users/me/sources"));
    EXPECT_EQ(sourcesOf(test::waitFor(std::move(mine)).json).size(), 1);

    // What the sync engine reads to reach the panel.
    auto credentials = h.backendClient->get(
        QStringLiteral("/profiles/%1/sources/%2/credentials").arg(profileId, sources.front().id()));
    const QJsonObject secret = test::waitFor(std::move(credentials)).json.toObject();
    EXPECT_EQ(secret.value("source_type").toString(), QStringLiteral("xtream"));
    EXPECT_EQ(secret.value("xtream_host").toString(), h.environment->panelUrl());
    EXPECT_EQ(secret.value("xtream_username").toString(), h.environment->panelUsername());
    EXPECT_EQ(secret.value("xtream_password").toString(), h.environment->panelPassword());

    // A retried request with the same key gets the same profile back.
    const QJsonObject replay = h.createProfile(QStringLiteral("Ada"), h.wizardSource(), "key-1");
    EXPECT_EQ(replay.value("profile").toObject().value("id").toString(), profileId);
    // An equal id in the reply does not prove that nothing was added, so the backend's own count
    // is checked too.
    EXPECT_EQ(h.environment->backend().profiles(h.environment->demoAccountId()).size(), 1);

    // A new attempt for the same panel is refused as the wizard expects.
    RequestOptions options;
    // With a new key this is no replay. The profile and source names differ as well, which leaves
    // the panel address as the reason for the refusal.
    options.headers.append({QByteArray("Idempotency-Key"), QByteArray("key-2")});
    auto again =
        h.backendClient->post(QStringLiteral("/profiles"),
                              QJsonObject{{"name", "Bob"}, {"source", h.wizardSource("Other")}}, options);
    // The catch block is needed because both status and body are inspected. If nothing is thrown,
    // ADD_FAILURE keeps the test from passing silently.
    try {
        test::waitFor(std::move(again));
        ADD_FAILURE() << "a second source with the same address was accepted";
    } catch (const RequestError& error) {
        // An error without any status counts as 0 and so fails the comparison.
        EXPECT_EQ(error.status().value_or(0), 409);
        ASSERT_TRUE(error.response());
        EXPECT_EQ(error.response()->json.toObject().value("error").toString(),
                  QStringLiteral("source_already_exists"));
    }
    // Profile and source stand or fall together: the refused source must not leave "Bob" behind as
    // a profile without one.
    EXPECT_EQ(h.environment->backend().profiles(h.environment->demoAccountId()).size(), 1);
}

TEST(DevBackendTest, ProfileCreationRefusals) {
    DevHarness h;
    h.signIn();
    // A second account with its own profile and source, created directly in the backend, provides
    // a source id that exists but does not belong to the signed-in account.
    const QString stranger =
        h.environment->backend().addAccount(QStringLiteral("eve@example.com"), QStringLiteral("pw"));
    const QString strangerProfile = h.environment->backend().addProfile(stranger, QStringLiteral("Eve"));
    const QString strangerSource = h.environment->sources().addSource(stranger, strangerProfile);

    struct Case {
        const char* name;
        QJsonObject body;
        int status;
        const char* error;
    };
    const QJsonObject source = h.wizardSource();
    QJsonObject unnamedSource = source;
    // Two spaces instead of an empty string, so a check for emptiness alone would not be enough to
    // refuse it.
    unnamedSource.insert("name", "  ");
    const Case cases[] = {
        {"blank name", QJsonObject{{"name", "   "}}, 422, ""},
        {"another account's source", QJsonObject{{"name", "A"}, {"source_id", strangerSource}}, 404, ""},
        {"source without a name", QJsonObject{{"name", "A"}, {"source", unnamedSource}}, 422, ""},
    };
    int attempt = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RequestOptions options;
        // The keys run 1, 2, 3, so no case can be answered as a replay of the one before.
        options.headers.append({QByteArray("Idempotency-Key"), QByteArray::number(++attempt)});
        auto request = h.backendClient->post(QStringLiteral("/profiles"), c.body, options);
        EXPECT_EQ(DevHarness::statusOf(std::move(request)), c.status);
    }
    // Confirms that the refused cases stored nothing, which also means that the loop below starts
    // from zero profiles.
    EXPECT_TRUE(h.environment->backend().profiles(h.environment->demoAccountId()).isEmpty());

    // Fills the account exactly to its limit with profiles that have no source. Each needs its own
    // key, fill-0, fill-1 and so on, since a repeated key would return the earlier profile and add
    // none.
    for (int i = 0; i < fakes::FakeProfileRoutes::kMaxProfiles; ++i)
        h.createProfile(QStringLiteral("P%1").arg(i), {}, QByteArray("fill-") + QByteArray::number(i));
    RequestOptions options;
    options.headers.append({QByteArray("Idempotency-Key"), QByteArray("seventh")});
    auto seventh =
        h.backendClient->post(QStringLiteral("/profiles"), QJsonObject{{"name", "Seven"}}, options);
    try {
        test::waitFor(std::move(seventh));
        ADD_FAILURE() << "a seventh profile was created";
    } catch (const RequestError& error) {
        // The loop follows kMaxProfiles, but the expected text and the wording of this test assume
        // a limit of 6, so look at them when that constant changes.
        EXPECT_EQ(error.status().value_or(0), 400);
        EXPECT_TRUE(
            error.response()->json.toObject().value("error").toString().contains("maximum 6 profiles"));
    }
}

TEST(DevBackendTest, AddSourcePageCreatesASourceForTheProfile) {
    DevHarness h;
    h.signIn();
    // The profile starts without a source, so the one posted below is its first.
    const QString profileId =
        h.createProfile(QStringLiteral("Ada"), {}, "k").value("profile").toObject().value("id").toString();
    // A playlist address is given instead of a panel login, which is why the parsed source must
    // not be Xtream. The guide address and the interval of 3 days have to come back unchanged.
    QJsonObject body{{"name", "Playlist"},
                     {"url", h.environment->panel().playlistUrl()},
                     {"epg_url", h.environment->panel().guideUrl()},
                     {"auto_sync_every_days", 3}};
    auto created = h.backendClient->post(QStringLiteral("/profiles/%1/sources").arg(profileId), body);
    const HttpResponse answer = test::waitFor(std::move(created));
    EXPECT_EQ(answer.status, 201);
    const Source source = Source::fromJson(answer.json.toObject().value("source").toObject(), "source");
    EXPECT_FALSE(source.isXtream());
    EXPECT_EQ(source.autoSyncEveryDays(), std::optional<qint64>(3));
    EXPECT_EQ(source.epgUrl(), std::optional<QString>(h.environment->panel().guideUrl()));

    // The same body is sent again without an idempotency key, so it counts as a new attempt and is
    // refused as a duplicate.
    auto again = h.backendClient->post(QStringLiteral("/profiles/%1/sources").arg(profileId), body);
    EXPECT_EQ(DevHarness::statusOf(std::move(again)), 409);
}

}  // namespace
}  // namespace tavix
