/*
 * Pins the exact text and numeric forms of the sync records, so a changed format shows up here.
 * Values are built directly and their toString() output is compared whole, except for the failure
 * text, which is checked only for parts that must or must not appear.
 */
#include <gtest/gtest.h>

#include "models/sync_failure.h"
#include "models/sync_progress.h"
#include "models/sync_result.h"

namespace tavix {
namespace {

using namespace std::chrono_literals;

TEST(SyncRecords, PhaseOrderAndNames) {
    EXPECT_LT(static_cast<int>(SyncPhase::Parse), static_cast<int>(SyncPhase::Upsert));
    EXPECT_EQ(static_cast<int>(SyncPhase::Error), 7);
    EXPECT_EQ(toString(SyncPhase::Analyze), QStringLiteral("SyncPhase.analyze"));
}

TEST(SyncRecords, EventTextForms) {
    // With the three optionals unset, the text ends after the elapsed time and leaves no empty
    // slots.
    SyncProgressEvent bare{QStringLiteral("s1"), SyncPhase::Parse, std::nullopt,
                           std::nullopt,         std::nullopt,     1500ms};
    EXPECT_EQ(bare.toString(), QStringLiteral("SyncProgressEvent(src=s1, phase=parse, elapsed=1500ms)"));
    SyncProgressEvent full{QStringLiteral("s1"), SyncPhase::Download, 2, 6, QStringLiteral("1.2 MB"), 20ms};
    EXPECT_EQ(full.toString(),
              QStringLiteral("SyncProgressEvent(src=s1, phase=download, elapsed=20ms, 2/6, 1.2 MB)"));
}

TEST(SyncRecords, ResultTextForm) {
    const SyncResult r{10, 1234ms, 0, 10, 2};
    EXPECT_EQ(r.toString(), QStringLiteral("SyncResult(items=10, dur=1234ms, +0 ~10 -2)"));
}

TEST(SyncRecords, FailureTextCarriesDetailWithoutSecrets) {
    const SyncFailure f(QStringLiteral("provider"),
                        QStringLiteral("Provider returned an unexpected HTTP status."), 404,
                        QStringLiteral("GET http://h/live/alice/s3cret/1.ts failed"));
    const QString text = f.toString();
    EXPECT_TRUE(text.contains(QStringLiteral("404")));
    EXPECT_TRUE(text.contains(QStringLiteral("failed")));
    EXPECT_FALSE(text.contains(QStringLiteral("s3cret")));
    // what() carries the same text, so a handler that reads only what() also gets it without the
    // password.
    EXPECT_EQ(QString::fromUtf8(f.what()), text);
}

}  // namespace
}  // namespace tavix
