/*
 * Checks how the progress model turns a phase name, a pair of counts and a language into a step
 * number, labels and a ratio. The two table tests build a fresh model for each row and fill it
 * through setters, while the last test feeds in a whole source record and then switches the
 * language on the same model.
 */
#include <gtest/gtest.h>
#include <QSignalSpy>

#include "core/source_setup/sync_progress_model.h"

namespace tavix {
namespace {

// Several phases share a step, such as downloading and parsing on step 2. The phase "matching" has
// no step of its own and falls back to step 1, as does an absent phase.
TEST(SyncProgressModel, StepOfEachPhase) {
    struct Case {
        std::optional<QString> phase;
        int step;
        const char* label;
    };
    const Case cases[] = {
        {QStringLiteral("connecting"), 1, "Connecting to your provider"},
        {QStringLiteral("downloading"), 2, "Analysing the catalogue"},
        {QStringLiteral("parsing"), 2, "Analysing the catalogue"},
        {QStringLiteral("storing"), 3, "Saving channels"},
        {QStringLiteral("storing_live"), 3, "Saving channels"},
        {QStringLiteral("categories"), 4, "Finishing up"},
        {QStringLiteral("cleanup"), 4, "Finishing up"},
        {QStringLiteral("matching"), 1, "Connecting to your provider"},
        {std::nullopt, 1, "Connecting to your provider"},
    };
    for (const Case& c : cases) {
        SyncProgressModel model;
        model.setLanguage(QStringLiteral("en"));
        // An absent phase is passed on as a null QString.
        model.setPhase(c.phase.value_or(QString()));
        EXPECT_EQ(model.step(), c.step) << c.phase.value_or("<none>").toStdString();
        EXPECT_EQ(model.stepLabel(), QString::fromUtf8(c.label));
        EXPECT_EQ(model.stepLine(), QStringLiteral("Step %1/4").arg(c.step));
    }
}

// The ratio is clamped to 0..1 while the text keeps the raw numbers: 60 of 40 gives 1.0 but reads
// "60 / 40". A zero or missing total gives no ratio and an empty text, and a missing current
// counts as 0.
TEST(SyncProgressModel, RatioAndCounts) {
    struct Case {
        QVariant current;
        QVariant total;
        bool hasFraction;
        double fraction;
        const char* counts;
    };
    const Case cases[] = {
        {120, 450, true, 120.0 / 450.0, "120 / 450"},
        {60, 40, true, 1.0, "60 / 40"},
        {QVariant(), 50, true, 0.0, "0 / 50"},
        {-5, 50, true, 0.0, "-5 / 50"},
        {10, 0, false, 0.0, ""},
        {10, QVariant(), false, 0.0, ""},
    };
    for (const Case& c : cases) {
        SyncProgressModel model;
        model.setCurrent(c.current);
        model.setTotal(c.total);
        EXPECT_EQ(model.hasFraction(), c.hasFraction) << c.counts;
        EXPECT_DOUBLE_EQ(model.fractionValue(), c.fraction) << c.counts;
        EXPECT_EQ(model.countText(), QString::fromUtf8(c.counts));
    }
}

TEST(SyncProgressModel, FollowsTheSourceRecordAndLanguage) {
    SyncProgressModel model;
    QSignalSpy changed(&model, &SyncProgressModel::changed);
    Source::Fields fields;
    fields.id = QStringLiteral("s1");
    fields.syncPhase = QStringLiteral("storing_live");
    fields.syncCurrent = 3;
    fields.syncTotal = 4;
    model.setSource(Source(fields));
    model.setLanguage(QStringLiteral("es"));
    // Two setters ran, so at least two signals are expected; more are allowed.
    EXPECT_GE(changed.count(), 2);
    EXPECT_EQ(model.stepLine(), QStringLiteral("Paso 3/4"));
    EXPECT_EQ(model.stepLabel(), QStringLiteral("Guardando canales"));
    EXPECT_EQ(model.countText(), QStringLiteral("3 / 4"));
    model.setLanguage(QStringLiteral("tr"));
    EXPECT_EQ(model.stepLine(), QString::fromUtf8("Adım 3/4"));
}

}  // namespace
}  // namespace tavix
