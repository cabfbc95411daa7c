// Picker rank, order, labels, marks and the awaited picker requests.

#include <gtest/gtest.h>

#include "core/playback/quality_picker_rows.h"
#include "core/playback/quality_picker_service.h"
#include "playback_harness.h"
#include "wait_for.h"

namespace tavix::test {
namespace {

// Builds a copy from positional arguments. The source name comes before the name, so a test that
// varies only the name passes {} in between. The name defaults to the same word for each copy,
// which leaves the order of equally ranked copies open unless the test names them.
QualityVariant pickerCopy(const QString& id, const QString& quality, const QString& source,
                          const QString& sourceName = QString(),
                          const QString& name = QStringLiteral("Storm"),
                          std::optional<QString> tag = std::nullopt, const QString& rawName = QString()) {
    QualityVariant copy;
    copy.channelId = id;
    copy.quality = quality;
    copy.sourceId = source;
    copy.sourceName = sourceName;
    copy.name = name;
    copy.languageTag = tag;
    copy.rawName = rawName;
    return copy;
}

QStringList labelsOf(const QList<QualityPickerRow>& rows) {
    QStringList labels;
    for (const QualityPickerRow& row : rows)
        labels << row.label;
    return labels;
}

QList<bool> marksOf(const QList<QualityPickerRow>& rows) {
    QList<bool> marks;
    for (const QualityPickerRow& row : rows)
        marks << row.marked;
    return marks;
}

TEST(QualityPickerRowsTest, RankAndOrder) {
    struct Case {
        QString quality;
        double rank;
    };
    // A lower rank is the better picture. HDR variants subtract from the 4K rank, so "4K HDR10+"
    // at 0.25 beats "4K HDR" at 0.75 and plain "UHD" at 1. A stated resolution outweighs the
    // codec: "HEVC" alone is 2, yet "HEVC 720" falls to 4 beside "720p". Case does not matter, and
    // no quality at all ranks last.
    const std::vector<Case> cases{{"4K HDR10+", 0.25}, {"4K HDR", 0.75}, {"UHD", 1},   {"2160p DV", 0.75},
                                  {"HEVC", 2},         {"FHD+", 2.5},    {"1080p", 3}, {"hd", 4},
                                  {"720p", 4},         {"SD", 5},        {"", 6},      {"HEVC 720", 4}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(pickerQualityRank(c.quality), c.rank) << c.quality.toStdString();

    // The list is given out of order, with Beta ahead of Alpha. Both are 1080p and share rank 3,
    // so only the comparison by name can bring "a" before "b".
    const QList<QualityVariant> copies{
        pickerCopy("e", "", "A"),     pickerCopy("s", "SD", "A"),
        pickerCopy("7", "720p", "A"), pickerCopy("b", "1080p", "A", {}, "Beta"),
        pickerCopy("h", "HEVC", "A"), pickerCopy("a", "1080p", "A", {}, "Alpha"),
        pickerCopy("k", "4K", "A"),   pickerCopy("p", "4K HDR10+", "A")};
    QStringList order;
    for (const QualityVariant& copy : sortedForPicker(copies))
        order << copy.channelId;
    EXPECT_EQ(order, (QStringList{"p", "k", "h", "a", "b", "7", "s", "e"}));
    EXPECT_EQ(copies.first().channelId, QStringLiteral("e")) << "the input list is left alone";
}

TEST(QualityPickerRowsTest, LiveSheetLabelsAndMarks) {
    // Both copies are 1080p, so the quality alone would give two identical labels, and the source
    // name is what tells them apart.
    const QList<QualityVariant> twoSources{pickerCopy("a", "1080p", "A", "Alpha"),
                                           pickerCopy("b", "1080p", "B", "Beta")};
    EXPECT_EQ(labelsOf(liveQualitySheetRows(twoSources, std::nullopt, std::nullopt)),
              (QStringList{"1080p · Alpha", "1080p · Beta"}));
    EXPECT_EQ(marksOf(liveQualitySheetRows(twoSources, std::nullopt, std::nullopt)),
              (QList<bool>{false, false}));

    // With a single source its name is dropped from the labels. The copy without a quality falls
    // back to its own name, since its label would otherwise be blank.
    const QList<QualityVariant> oneSource{pickerCopy("k", "4K", "A", "Alpha"),
                                          pickerCopy("f", "1080p", "A", "Alpha"),
                                          pickerCopy("n", "", "A", "Alpha", "Storm Plus")};
    EXPECT_EQ(labelsOf(liveQualitySheetRows(oneSource, std::nullopt, std::nullopt)),
              (QStringList{"4K", "1080p", "Storm Plus"}));

    struct Case {
        const char* name;
        std::optional<QString> quality;
        std::optional<QString> source;
        QList<bool> marks;
    };
    // The expected marks follow row order, Alpha then Beta. A remembered quality without a source
    // marks both 1080p rows, while a source that matches no row marks neither, even though the
    // quality still fits.
    const std::vector<Case> cases{{"quality and source", "1080p", "B", {false, true}},
                                  {"quality without source", "1080p", "", {true, true}},
                                  {"source that no longer holds it", "1080p", "C", {false, false}},
                                  {"nothing remembered", std::nullopt, std::nullopt, {false, false}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = liveQualitySheetRows(twoSources, c.quality, c.source);
        EXPECT_EQ(marksOf(rows), c.marks);
        // indexOf gives -1 when nothing is marked, and the picker then starts at row 0. An index
        // of 0 therefore does not prove that the first row is marked.
        EXPECT_EQ(firstMarkedRow(rows), c.marks.indexOf(true) < 0 ? 0 : int(c.marks.indexOf(true)));
    }
}

TEST(QualityPickerRowsTest, PlayerDialogLabelsAndMark) {
    // Quality and source are equal here, so the language tag takes the place of the source name in
    // the label.
    const QList<QualityVariant> tagged{
        pickerCopy("vf", "1080p", "A", "Alpha", "Storm", QStringLiteral("VF"), "Storm VF 1080p"),
        pickerCopy("vo", "1080p", "A", "Alpha", "Storm", QStringLiteral("VOSTFR"), "Storm VOSTFR 1080p")};
    // The player dialog marks by channel id, unlike the live sheet, which matches the remembered
    // quality and source.
    const auto rows = playerQualityDialogRows(tagged, QStringLiteral("vo"));
    EXPECT_EQ(labelsOf(rows), (QStringList{"1080p · VF", "1080p · VOSTFR"}));
    EXPECT_EQ(marksOf(rows), (QList<bool>{false, true}));
    EXPECT_EQ(firstMarkedRow(rows), 1);

    // Across several sources the source name is shown even though the qualities differ. The last
    // copy has neither quality nor source name and is left with its own name.
    const QList<QualityVariant> sources{pickerCopy("a", "4K", "A", "Alpha"),
                                        pickerCopy("b", "1080p", "B", "Beta"),
                                        pickerCopy("c", "", "C", "", "Storm Night")};
    EXPECT_EQ(labelsOf(playerQualityDialogRows(sources, QStringLiteral("none"))),
              (QStringList{"4K · Alpha", "1080p · Beta", "Storm Night"}));
    EXPECT_EQ(firstMarkedRow(playerQualityDialogRows(sources, QStringLiteral("none"))), 0);
}

TEST(QualityPickerRequestTest, ThePickHandsBackTheCopyAndDismissalNone) {
    QualityPickerService service;
    // The 1080p copy comes first here but ranks below 4K, so the rows are the reverse of this
    // list: row 0 is "k" and row 1 is "f".
    const QList<QualityVariant> copies{pickerCopy("f", "1080p", "A"), pickerCopy("k", "4K", "A")};

    auto picking = service.showLiveQualityPicker(QStringLiteral("1080p"), QStringLiteral("A"), copies);
    // The request is read without running the event loop, so the call must have published it
    // before handing back the task.
    auto* request = service.currentRequest();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->kind(), QStringLiteral("live"));
    EXPECT_EQ(request->initialIndex(), 1);
    EXPECT_EQ(request->rowsForView().at(1).toMap().value("marked").toBool(), true);
    // The index counts sorted rows, not the list passed in, so 0 answers with "k".
    request->choose(0);
    request->choose(1);  // only the first answer counts
    const auto chosen = test::waitFor(std::move(picking));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->channelId, QStringLiteral("k"));
    EXPECT_EQ(service.request(), nullptr);

    auto dismissed = service.showPlayerQualityPicker(QStringLiteral("k"), copies);
    ASSERT_NE(service.currentRequest(), nullptr);
    EXPECT_EQ(service.currentRequest()->kind(), QStringLiteral("player"));
    service.currentRequest()->dismiss();
    EXPECT_FALSE(test::waitFor(std::move(dismissed)));

    // With a single copy the task ends with no value by itself; nobody answers a request here.
    EXPECT_FALSE(test::waitFor(service.showPlayerQualityPicker(QStringLiteral("k"), {copies.first()})));
    EXPECT_EQ(service.request(), nullptr) << "one copy shows nothing";

    // A second request replaces an open one, which ends with none.
    auto first = service.showLiveQualityPicker(std::nullopt, std::nullopt, copies);
    auto second = service.showLiveQualityPicker(std::nullopt, std::nullopt, copies);
    EXPECT_FALSE(test::waitFor(std::move(first)));
    // The current request now belongs to the second call, so this answer must reach the second
    // task only.
    service.currentRequest()->choose(0);
    EXPECT_TRUE(test::waitFor(std::move(second)));
}

}  // namespace
}  // namespace tavix::test
