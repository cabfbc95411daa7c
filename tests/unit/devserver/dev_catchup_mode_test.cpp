// The catch-up form a sync detects is kept on the source by the stand-in
// backend, so the source list the app reads carries it.

#include <gtest/gtest.h>

#include <QJsonArray>

#include "dev_harness.h"
#include "fakes/backend/fake_backend.h"
#include "wait_for.h"

namespace tavix {
namespace {

// Reads the source back through the list route and accepts either a bare array or an object with a
// "sources" array. An unknown id gives an empty object, in which every key is missing and reads as
// an empty string.
QJsonObject catchupSourceOf(test::DevHarness& h, const QString& profileId, const QString& sourceId) {
    auto request = h.backendClient->get(QStringLiteral("/profiles/%1/sources").arg(profileId));
    const QJsonValue answer = test::waitFor(std::move(request)).json;
    const QJsonArray list =
        answer.isArray() ? answer.toArray() : answer.toObject().value(QStringLiteral("sources")).toArray();
    for (const QJsonValue& value : list) {
        if (value.toObject().value(QStringLiteral("id")).toString() == sourceId)
            return value.toObject();
    }
    return {};
}

TEST(DevCatchupModeTest, TheDetectedModeIsKeptOnTheSourceAndUnknownModesAreRefused) {
    test::DevHarness h;
    h.signIn();
    const QJsonObject created = h.createProfile(QStringLiteral("Ada"), h.wizardSource(), "key-1");
    const QString profileId = created.value("profile").toObject().value("id").toString();
    ASSERT_FALSE(profileId.isEmpty());
    // value(0) gives an empty string when the profile has no source, and the assertion below then
    // stops the test before a broken path is built.
    const QString sourceId = h.environment->sources().profileSourceIds(profileId).value(0);
    ASSERT_FALSE(sourceId.isEmpty());
    const QString path = QStringLiteral("/profiles/%1/sources/%2/catchup-mode").arg(profileId, sourceId);

    // The key is absent before the first post, so the value read afterwards must come from that
    // post.
    EXPECT_FALSE(catchupSourceOf(h, profileId, sourceId).contains(QStringLiteral("catchup_url_mode")));
    auto storing =
        h.backendClient->post(path, QJsonObject{{QStringLiteral("mode"), QStringLiteral("streaming_php")}});
    EXPECT_EQ(test::waitFor(std::move(storing)).status, 200);
    EXPECT_EQ(catchupSourceOf(h, profileId, sourceId).value(QStringLiteral("catchup_url_mode")).toString(),
              QStringLiteral("streaming_php"));

    // A mode the backend does not know is refused, which reaches the test as an exception from
    // waitFor(). The mode stored earlier must survive it.
    auto refusing =
        h.backendClient->post(path, QJsonObject{{QStringLiteral("mode"), QStringLiteral("../x")}});
    EXPECT_ANY_THROW(test::waitFor(std::move(refusing)));
    EXPECT_EQ(catchupSourceOf(h, profileId, sourceId).value(QStringLiteral("catchup_url_mode")).toString(),
              QStringLiteral("streaming_php"))
        << "a refused mode changes nothing";
}

}  // namespace
}  // namespace tavix
