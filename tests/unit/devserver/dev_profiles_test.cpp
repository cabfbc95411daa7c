/*
 * Drives the dev backend's profile routes through the client: creating, editing, unlocking,
 * reordering and deleting profiles, plus the avatar pictures served beside them. The profile tests
 * start from ProfileWorld, which signs in and creates one profile, then work on further profiles
 * made through its helpers. PIN rules are checked both over HTTP and directly on the route object,
 * and the lockout runs on the harness clock, so no test waits for real time.
 */
#include <gtest/gtest.h>

#include <QJsonArray>

#include "core/profiles/profile_avatar.h"
#include "dev_harness.h"
#include "fakes/backend/fake_backend.h"
#include "fakes/backend/fake_profile_routes.h"
#include "fakes/dev/dev_avatar_routes.h"

namespace tavix {
namespace {

using test::DevHarness;

// A signed-in account that already owns one profile, Ada, created with the wizard's source.
// Signing in has to come first, since the profile requests are made for the account.
struct ProfileWorld {
    ProfileWorld() {
        h.signIn();
        const QJsonObject answer =
            h.createProfile(QStringLiteral("Ada"), h.wizardSource(), QByteArrayLiteral("key-1"));
        ada = answer.value("profile").toObject().value("id").toString();
    }

    // Returns the profile object out of the answer, or an empty object if the answer has none, in
    // which case a caller's id would be empty as well.
    QJsonObject create(const QJsonObject& body) {
        auto posting = h.backendClient->post(QStringLiteral("/profiles"), body);
        return test::waitFor(std::move(posting)).json.toObject().value("profile").toObject();
    }
    // Gives the HTTP status alone, so refusals can be compared as numbers instead of being caught
    // as exceptions.
    int unlock(const QString& id, const QString& pin) {
        return DevHarness::statusOf(
            h.backendClient->post(QStringLiteral("/profiles/%1/unlock").arg(id), QJsonObject{{"pin", pin}}));
    }
    // Keeps the order the backend serves, which the reorder test relies on.
    QJsonArray list() {
        auto getting = h.backendClient->get(QStringLiteral("/profiles"));
        return test::waitFor(std::move(getting)).json.toObject().value("profiles").toArray();
    }

    DevHarness h;
    QString ada;
};

TEST(DevProfilesTest, APinIsKeptApartAndOnlyItsFlagIsServed) {
    ProfileWorld w;
    const QJsonObject locked = w.create({{"name", "Locked"},
                                         {"avatar_url", "dicebear:thumbs:Max"},
                                         {"is_kids", false},
                                         {"kids_age", QJsonValue::Null},
                                         {"pin", "0042"},
                                         {"source_id", QJsonValue::Null}});
    EXPECT_TRUE(locked.value("has_pin").toBool());
    EXPECT_FALSE(locked.contains("pin"));
    for (const QJsonValue& profile : w.list()) {
        EXPECT_FALSE(profile.toObject().contains("pin"));
        // Searches the serialized profile for the digits themselves, so a PIN leaking under some
        // other field name is caught too. The leading zeros also make the value one that a number
        // could not hold.
        EXPECT_FALSE(QJsonDocument(profile.toObject()).toJson().contains("0042"));
    }
    const QString id = locked.value("id").toString();

    // Edits: a new PIN replaces the old one, "" removes it, and the answer
    // never carries it either.
    auto putting = w.h.backendClient->put(QStringLiteral("/profiles/") + id,
                                          QJsonObject{{"name", "Locked"}, {"pin", "1111"}});
    const QJsonObject edited = test::waitFor(std::move(putting)).json.toObject();
    EXPECT_FALSE(edited.contains("pin"));
    // The old PIN must fail before the new one is tried; a backend that kept both would pass the
    // second check alone.
    EXPECT_EQ(w.unlock(id, QStringLiteral("0042")), 401);
    EXPECT_EQ(w.unlock(id, QStringLiteral("1111")), 200);
    // Four characters are not enough: one that is not a digit makes the edit invalid.
    EXPECT_EQ(DevHarness::statusOf(
                  w.h.backendClient->put(QStringLiteral("/profiles/") + id, QJsonObject{{"pin", "12a4"}})),
              422);
    auto clearing = w.h.backendClient->put(QStringLiteral("/profiles/") + id, QJsonObject{{"pin", ""}});
    EXPECT_FALSE(test::waitFor(std::move(clearing)).json.toObject().value("has_pin").toBool());
    // Once the PIN is removed, unlock succeeds whatever PIN is sent.
    EXPECT_EQ(w.unlock(id, QStringLiteral("9999")), 200) << "nothing to unlock";
}

TEST(DevProfilesTest, UnlockRefusesAfterFiveWrongPinsInFifteenMinutes) {
    ProfileWorld w;
    const QString id = w.create({{"name", "Locked"}, {"pin", "2468"}, {"source_id", QJsonValue::Null}})
                           .value("id")
                           .toString();
    // Each of the five wrong tries still answers 401; the limit shows only on the sixth. ASSERT
    // stops at the first deviation, since the checks below depend on exactly five failures.
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(w.unlock(id, QStringLiteral("0000")), 401) << i;
    // Even the right PIN waits now, and the answer says how long.
    auto refused =
        w.h.backendClient->post(QStringLiteral("/profiles/%1/unlock").arg(id), QJsonObject{{"pin", "2468"}});
    // waitFor throws when the request is refused, and the error carries the response. It is caught
    // here rather than passed through statusOf because the Retry-After header is needed as well as
    // the status.
    try {
        test::waitFor(std::move(refused));
        ADD_FAILURE() << "unlock was not refused";
    } catch (const RequestError& error) {
        EXPECT_EQ(error.status(), 429);
        // The whole window is still left because the harness clock has not moved since the
        // failures: 15 minutes × 60 = 900 seconds.
        EXPECT_EQ(error.response()->header("Retry-After"), QByteArray("900"));
    }
    // Advancing by exactly the announced 900 seconds is enough, so the end of the window is
    // already free.
    w.h.clock->advance(std::chrono::minutes(15));
    EXPECT_EQ(w.unlock(id, QStringLiteral("2468")), 200);
    // An id the account does not own answers 404, even with a PIN that fits another profile.
    EXPECT_EQ(w.unlock(QStringLiteral("someone-elses"), QStringLiteral("2468")), 404);
}

TEST(DevProfilesTest, PinsAreComparedWhole) {
    ProfileWorld w;
    const QString id =
        w.create({{"name", "P"}, {"pin", "1234"}, {"source_id", QJsonValue::Null}}).value("id").toString();
    auto& routes = w.h.environment->profiles();
    EXPECT_TRUE(routes.checkPin(id, QStringLiteral("1234")));
    // The wrong PINs differ in the first digit, in the last digit, by one digit too few, by one
    // too many, and by being empty, so a comparison that stops early or looks only at a prefix
    // fails.
    for (const char* wrong : {"0234", "1230", "123", "12345", ""})
        EXPECT_FALSE(routes.checkPin(id, QString::fromLatin1(wrong))) << wrong;
    // checkPin says no where there is no PIN to match, while the unlock route lets such a profile
    // through. Callers have to tell the two cases apart.
    EXPECT_FALSE(routes.checkPin(w.ada, QStringLiteral("1234"))) << "a profile without a PIN";
}

TEST(DevProfilesTest, ReorderAndDelete) {
    ProfileWorld w;
    const QString b =
        w.create({{"name", "B"}, {"pin", ""}, {"source_id", QJsonValue::Null}}).value("id").toString();
    const QString c =
        w.create({{"name", "C"}, {"pin", ""}, {"source_id", QJsonValue::Null}}).value("id").toString();
    // The body must name every profile of the account, which is why Ada, made by ProfileWorld, is
    // in the list with B and C.
    auto reordering = w.h.backendClient->put(QStringLiteral("/profiles/reorder"),
                                             QJsonObject{{"profile_ids", QJsonArray{c, w.ada, b}}});
    test::waitFor(std::move(reordering));
    QStringList names;
    for (const QJsonValue& profile : w.list())
        names << profile.toObject().value("name").toString();
    EXPECT_EQ(names, (QStringList{"C", "Ada", "B"}));
    // Not exactly the account's profiles: refused, nothing moves.
    EXPECT_EQ(DevHarness::statusOf(w.h.backendClient->put(QStringLiteral("/profiles/reorder"),
                                                          QJsonObject{{"profile_ids", QJsonArray{c, b}}})),
              422);

    // Deleting B leaves Ada and C, which also shows that the refused reorder removed nothing.
    EXPECT_EQ(DevHarness::statusOf(w.h.backendClient->deleteResource(QStringLiteral("/profiles/") + b)), 204);
    EXPECT_EQ(w.list().size(), 2);
    // A second account is set up directly in the backend while the client stays signed in as the
    // first. Deleting or renaming its profile answers 404, just as for an id that does not exist.
    const QString stranger =
        w.h.environment->backend().addAccount(QStringLiteral("x@example.com"), QStringLiteral("pw-999999"));
    const QString theirs = w.h.environment->backend().addProfile(stranger, QStringLiteral("Theirs"));
    EXPECT_EQ(DevHarness::statusOf(w.h.backendClient->deleteResource(QStringLiteral("/profiles/") + theirs)),
              404);
    EXPECT_EQ(DevHarness::statusOf(w.h.backendClient->put(QStringLiteral("/profiles/") + theirs,
                                                          QJsonObject{{"name", "Mine"}})),
              404);
}

TEST(DevProfilesTest, AvatarPicturesAreSmallDeterministicSvgsOfTheThreeStyles) {
    DevHarness h;
    const QString base = h.environment->avatarUrl();
    // The seed holds a colon, the same character that separates the parts of a stored value such
    // as dicebear:thumbs:Max.
    const QString url = avatar::diceBearUrl(base, QStringLiteral("lorelei"), QStringLiteral("a:b"));
    const HttpResponse first = h.fetch(url);
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.header("Content-Type"), QByteArray("image/svg+xml"));
    EXPECT_TRUE(first.body.startsWith("<svg"));
    EXPECT_LT(first.body.size(), 2048);
    EXPECT_EQ(h.fetch(url).body, first.body);
    // If the seed were cut at its colon, "a:b" and "a" would draw the same picture.
    EXPECT_NE(h.fetch(avatar::diceBearUrl(base, QStringLiteral("lorelei"), QStringLiteral("a"))).body,
              first.body);
    // The served bytes equal a direct call with the decoded style and seed, so the picture depends
    // on those two alone.
    EXPECT_EQ(first.body, fakes::DevAvatarRoutes::svg(QStringLiteral("lorelei"), QStringLiteral("a:b")));
    // An unknown style is refused rather than drawn in one of the known ones.
    EXPECT_EQ(h.fetch(base + QStringLiteral("/9.x/pixel-art/svg?seed=Max")).status, 404);
}

}  // namespace
}  // namespace tavix
