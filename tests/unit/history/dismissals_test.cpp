/*
 * Checks the per-profile set of dismissed recommendations. The notifier changes its set first and
 * then sends the request, taking the change back if the request fails. The fixture makes the
 * current profile follow a state holder, so a test can switch profiles in one container, and it
 * counts how often the recommendations are told to reload. Tests compare the set, the recorded
 * requests and that count.
 */
#include <gtest/gtest.h>

#include "fakes/backend/fake_favorite_routes.h"
#include "history_harness.h"
#include "models/profile.h"
#include "providers/dismissal_providers.h"
#include "providers/profile_providers.h"
#include "providers/source_providers.h"
#include "wait_for.h"

namespace tavix {
namespace {

using fakes::InjectedFailure;

// How often the recommendation rows were told to reload, process-wide.
int& recommendationReloads() {
    static int count = 0;
    return count;
}

class DismissalsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The current profile follows a state holder, so a test can switch.
        h.makeContainer({currentProfileProvider.overrideWith([this](Ref& ref) -> QCoro::Task<Profile> {
            // Watching the holder makes the profile rebuild when a test sets another id.
            const QString id = ref.watch(m_profileId);
            co_return Profile::fromJson(
                QJsonObject{{"id", id}, {"name", id}, {"created_at", "2026-01-01T00:00:00Z"}});
        })});
        h.container->set(m_profileId, h.profileId);
        registerCatalogueHolder("recommendationsProvider",
                                [](ProviderContainer&) { ++recommendationReloads(); });
        // The counter outlives each fixture, so it has to start from 0 for every test.
        recommendationReloads() = 0;
    }
    DismissedContentNotifier& dismissals() { return h.container->notifier(dismissedContentProvider); }
    QString dismissPath(const QString& profileId) const {
        return QStringLiteral("/profiles/%1/recommendations/dismiss").arg(profileId);
    }
    QSet<DismissedContent> current() { return h.container->read(currentDismissedContentProvider); }

    // Before the harness: the container goes first.
    StateProvider<QString> m_profileId{"dismissalTestProfileId", [](Ref&) { return QString(); }};
    test::HistoryHarness h;
};

// A title is identified by id and content type together. The repeated film 603 sends nothing,
// while series 603 counts as a second title, so three calls give two requests and two reloads.
TEST_F(DismissalsTest, DismissingTwiceSendsOneRequestAndReloadsTheRecommendations) {
    test::waitFor(dismissals().dismiss(603, "movie"));
    test::waitFor(dismissals().dismiss(603, "movie"));
    test::waitFor(dismissals().dismiss(603, "series"));
    const auto sent = h.requests(dismissPath(h.profileId));
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].json().object(), (QJsonObject{{"tmdb_id", 603}, {"content_type", "movie"}}));
    EXPECT_EQ(current(), (QSet<DismissedContent>{{"movie", 603}, {"series", 603}}));
    EXPECT_EQ(recommendationReloads(), 2);

    test::waitFor(dismissals().undismiss(603, "movie"));
    const auto undone = h.requests(dismissPath(h.profileId) + "/603");
    ASSERT_EQ(undone.size(), 1);
    EXPECT_EQ(undone[0].queryValue("content_type"), "movie");
    EXPECT_EQ(h.backend.favorites().dismissed(h.profileId), QSet<QString>{"series:603"});

    test::waitFor(dismissals().undismiss(42, "movie"));  // not dismissed in this run
    EXPECT_TRUE(h.requests(dismissPath(h.profileId) + "/42").isEmpty());
}

TEST_F(DismissalsTest, AFailedDismissalRestoresTheSetAndReachesTheCaller) {
    h.backend.injectFailure("POST", "/profiles/{p}/recommendations/dismiss", InjectedFailure::status(500));
    // The task starts running when it is called, so the set can be read before the request has
    // been answered.
    auto dismissing = dismissals().dismiss(7, "series");
    EXPECT_EQ(current(), (QSet<DismissedContent>{{"series", 7}})) << "the button shows the change at once";
    EXPECT_ANY_THROW(test::waitFor(dismissing));
    EXPECT_TRUE(current().isEmpty());
    // The reload belongs to a successful dismissal; a failed one leaves the rows alone.
    EXPECT_EQ(recommendationReloads(), 0);
}

TEST_F(DismissalsTest, EachProfileSeesItsOwnSetAndUndoesOnlyItsOwn) {
    const QString other = h.backend.addProfile(h.accountId, "Ben");
    test::waitFor(dismissals().dismiss(603, "movie"));
    h.container->set(m_profileId, other);
    EXPECT_TRUE(current().isEmpty());
    // The second profile's set doesn't hold 603, so this does nothing, and the first profile's
    // entry must still be there after switching back.
    test::waitFor(dismissals().undismiss(603, "movie"));
    EXPECT_TRUE(h.requests(dismissPath(other) + "/603").isEmpty()) << "no undo under another profile";
    EXPECT_TRUE(h.requests(dismissPath(h.profileId) + "/603").isEmpty());
    h.container->set(m_profileId, h.profileId);
    EXPECT_EQ(current(), (QSet<DismissedContent>{{"movie", 603}}));
}

}  // namespace
}  // namespace tavix
