// The local leg of a search without a type filter asks for its title and its
// live reads at once; a cancelled keystroke must still end cleanly with the
// live read left running beside it.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSet>
#include <QTemporaryDir>
#include <tuple>
#include <vector>

#include "base/time/clock.h"
#include "core/search/search_local_leg.h"
#include "data/local/app_database.h"
#include "data/local/repositories/local_channel_repository.h"
#include "data/local/repositories/local_epg_repository.h"
#include "wait_for.h"

namespace tavix {
namespace {

// Fills a database in a temporary folder with four titles named "Night", two of them the same live
// channel from two sources, so tests can tell grouped live results from plain titles.
class SearchLocalLeg : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& [id, type, name] : std::vector<std::tuple<QString, QString, QString>>{
                 {"film", "movie", "Night Train"},
                 {"show", "series", "Night Shift"},
                 {"live-a", "live", "Night News"},
                 {"live-b", "live", "Night News"},
             }) {
            // Everything belongs to source A except "live-b", which makes the live pair cross a
            // source boundary.
            auto row =
                LocalChannelsCompanion::insert(id, id == "live-b" ? "B" : "A", id, type, name, name, 0);
            // Search names are stored in lower case, the form in which the tests type their
            // queries.
            row.searchName = name.toLower();
            // Both live rows get the key "night news" and therefore form one group. Films and
            // series get no group key.
            if (type == QLatin1String("live"))
                row.liveGroupKey = name.toLower();
            test::waitFor(m_database->insert(m_database->localChannels(), row));
        }
    }

    SearchLocalInputs inputs() const {
        SearchLocalInputs inputs;
        inputs.channels = m_channels;
        inputs.epg = m_epg;
        inputs.clock = systemClock();
        // Both sources must be listed for the group to count two variants.
        inputs.sourceIds = {QStringLiteral("A"), QStringLiteral("B")};
        return inputs;
    }

    // Gives work that nobody awaits a chance to finish. There is no future to wait on, so it runs
    // a fixed number of event loop rounds, each of which returns once the pending events are
    // handled.
    static void settle() {
        for (int i = 0; i < 50; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    // Declared first and so destroyed last, after the database that keeps its files there.
    QTemporaryDir m_folder;
    std::shared_ptr<AppDatabase> m_database = std::make_shared<AppDatabase>(m_folder.path());
    std::shared_ptr<LocalChannelRepository> m_channels = std::make_shared<LocalChannelRepository>(m_database);
    std::shared_ptr<LocalEpgRepository> m_epg = std::make_shared<LocalEpgRepository>(m_database);
};

TEST_F(SearchLocalLeg, TitlesComeFirstThenTheLiveGroups) {
    const QList<Channel> found =
        test::waitFor(searchLocalResults(inputs(), QStringLiteral("night"), std::nullopt, CancelToken()));
    ASSERT_EQ(found.size(), 3);
    // Compared as a set, because the order of the two titles is not part of the rule; only their
    // place before the live group is.
    EXPECT_EQ(QSet<QString>({found[0].id(), found[1].id()}), QSet<QString>({"film", "show"}));
    // The group appears once under the id of "live-a", and its variant count of 2 accounts for
    // "live-b".
    EXPECT_EQ(found[2].id(), "live-a");
    EXPECT_EQ(found[2].qualityVariantCount(), 2);
}

TEST_F(SearchLocalLeg, ACancelledKeystrokeEndsAndTheNextOneSearches) {
    CancelToken cancel;
    // Cancelled before the search begins, so the outcome does not depend on timing.
    cancel.cancel();
    auto cancelled = searchLocalResults(inputs(), QStringLiteral("night"), std::nullopt, cancel);
    try {
        test::waitFor(std::move(cancelled));
        // Records a failure without throwing, so the catch below cannot swallow it.
        ADD_FAILURE() << "a cancelled search ended with results";
    } catch (...) {
        // Every exception lands here, and this check tells a cancellation from a real error such
        // as a failed database read.
        EXPECT_TRUE(isSearchCancellation(std::current_exception()));
    }
    // The live read asked for beside the titles ends on its own.
    settle();
    // Uses a fresh token, as the old one stays cancelled. Only the live names contain "news", so
    // the single group is the whole result.
    const QList<Channel> found =
        test::waitFor(searchLocalResults(inputs(), QStringLiteral("news"), std::nullopt, CancelToken()));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].id(), "live-a");
}

}  // namespace
}  // namespace tavix
