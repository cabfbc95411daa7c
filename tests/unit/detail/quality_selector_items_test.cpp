/*
 * Checks which entries a film's quality picker shows and which copy is taken when the user has not
 * picked one. The builders give every copy the same film title, so a test varies little more than
 * quality, source, tag and id. Those values go into buildQualitySelectorItems, whose list starts
 * with the own copy, and into automaticVariantChoice, which returns no value when the own copy
 * should stay. The tests share no mutable state and can run in any order.
 */
#include <gtest/gtest.h>
#include <QDateTime>

#include "core/detail/quality_selector_items.h"

namespace tavix {
namespace {

// An empty rawName becomes the film title plus the quality, the same text selectorOwn builds. With
// quality "1080p" both sides get "The Film 1080p", and the duplicate test depends on that match.
QualityVariant selectorCopy(const QString& id, const QString& source, const QString& quality,
                            std::optional<QString> tag = {}, const QString& rawName = QString()) {
    QualityVariant copy;
    copy.channelId = id;
    copy.sourceId = source;
    copy.quality = quality;
    copy.name = QStringLiteral("The Film");
    copy.rawName = rawName.isEmpty() ? QStringLiteral("The Film ") + quality : rawName;
    copy.languageTag = std::move(tag);
    copy.streamUrl = QStringLiteral("http://cdn.example/") + id;
    return copy;
}

OwnCopy selectorOwn(const QString& quality) {
    return OwnCopy{
        quality, QStringLiteral("The Film"), std::nullopt, {}, QStringLiteral("The Film ") + quality};
}

QStringList labelsOf(const QList<QualitySelectorItem>& items) {
    QStringList labels;
    for (const auto& item : items)
        labels.append(item.label);
    return labels;
}

// The spaces belong to the separator. Expected labels are joined as quality, separator, then
// language tag or source name.
const QString kDot = QStringLiteral(" \u00B7 ");

TEST(QualitySelectorItemsTest, OwnCopyFirstThenByQualityLanguageAndRawName) {
    const QList<QualityVariant> copies{selectorCopy("sd", "A", "SD"), selectorCopy("vo", "A", "4K", "VO"),
                                       selectorCopy("vf", "A", "4K", "VF"), selectorCopy("hd", "A", "720p")};
    // The braces fill the input in order: own copy, its source id, the other copies, and a map
    // from source id to display name.
    const auto items = buildQualitySelectorItems({selectorOwn("1080p"), "A", copies, {{"A", "Alpha"}}});
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[0], (QualitySelectorItem{QStringLiteral("1080p"), std::nullopt}));
    // The own copy at index 0 has no channelId, so the loop starts at 1; dereferencing its empty
    // optional would be undefined.
    QStringList order;
    for (qsizetype i = 1; i < items.size(); ++i)
        order.append(*items[i].channelId);
    // The input order is sd, vo, vf, hd. The two 4K copies come first with VF before VO, then
    // 720p, then SD, while the 1080p own copy keeps its first place although 4K ranks higher.
    EXPECT_EQ(order, (QStringList{"vf", "vo", "hd", "sd"}));
    EXPECT_EQ(items[1].label, QStringLiteral("4K") + kDot + QStringLiteral("VF"));
    EXPECT_FALSE(labelsOf(items).join("|").contains("Alpha")) << "one source: no suffix";
}

TEST(QualitySelectorItemsTest, SourcesNameTheirCopiesAndUnknownSourcesShowTheirIdsEndFromTheThirdItem) {
    const QHash<QString, QString> names{{"src-alpha", "Alpha"}, {"src-beta", "Beta"}};
    auto items = buildQualitySelectorItems(
        {selectorOwn("1080p"), "src-alpha", {selectorCopy("b", "src-beta", "720p")}, names});
    // As soon as a second source takes part, the own copy's label gets its source name too.
    EXPECT_EQ(labelsOf(items), (QStringList{"1080p" + kDot + "Alpha", "720p" + kDot + "Beta"}));

    // Unknown source as the second item: its plain label.
    items = buildQualitySelectorItems(
        {selectorOwn("1080p"), "src-alpha", {selectorCopy("u", "src-unknown9", "720p")}, names});
    // The own copy keeps its suffix here, so a second source counts even when it has no name in
    // the map.
    EXPECT_EQ(labelsOf(items), (QStringList{"1080p" + kDot + "Alpha", "720p"}));

    // Third item: the last four characters of the id.
    items =
        buildQualitySelectorItems({selectorOwn("1080p"),
                                   "src-alpha",
                                   {selectorCopy("b", "src-beta", "720p"), selectorCopy("u", "xyz", "SD")},
                                   names});
    // An id shorter than four characters is shown whole, so "xyz" stays "xyz".
    EXPECT_EQ(labelsOf(items),
              (QStringList{"1080p" + kDot + "Alpha", "720p" + kDot + "Beta", "SD" + kDot + "xyz"}));
    items = buildQualitySelectorItems(
        {selectorOwn("1080p"),
         "src-alpha",
         {selectorCopy("b", "src-beta", "720p"), selectorCopy("u", "src-q1w2", "SD")},
         names});
    EXPECT_EQ(items[2].label, "SD" + kDot + "q1w2");
}

TEST(QualitySelectorItemsTest, AnExactDuplicateOfTheOwnCopyLeavesNoBox) {
    // Only the id differs from the own copy; source, quality, raw name and the missing tag agree.
    // The twin is dropped, and an own copy left alone gives an empty list, not a list of one.
    const QualityVariant twin = selectorCopy("twin", "A", "1080p");
    EXPECT_TRUE(buildQualitySelectorItems({selectorOwn("1080p"), "A", {twin}, {{"A", "Alpha"}}}).isEmpty());
    // The same copy in another source is a real choice.
    QualityVariant elsewhere = twin;
    elsewhere.sourceId = QStringLiteral("B");
    EXPECT_EQ(
        buildQualitySelectorItems({selectorOwn("1080p"), "A", {elsewhere}, {{"A", "Alpha"}, {"B", "Beta"}}})
            .size(),
        2);
    EXPECT_TRUE(buildQualitySelectorItems({selectorOwn("1080p"), "A", {}, {}}).isEmpty());
}

TEST(QualitySelectorItemsTest, CategoryTagsComeOffTheirLeadingBrackets) {
    EXPECT_EQ(withoutLeadingTag(QStringLiteral("|FR| Films 4K")), QStringLiteral("Films 4K"));
    EXPECT_EQ(withoutLeadingTag(QStringLiteral("  Action ")), QStringLiteral("Action"));
    // A name made of nothing but its tag ends up empty. QString equality treats null and empty
    // alike, so this checks emptiness only.
    EXPECT_EQ(withoutLeadingTag(QStringLiteral("|EN|")), QString());
}

// The id "own" matters: the case with a stored own id is recognised by comparing against it.
Channel choicePage(const QString& quality) {
    Channel::Details details;
    details.tmdbId = 603;
    details.quality = quality;
    return Channel(QStringLiteral("own"), QStringLiteral("A"), QStringLiteral("The Film"),
                   QStringLiteral("http://cdn.example/own"), QStringLiteral("movie"),
                   QDateTime::fromSecsSinceEpoch(0), details);
}

TEST(QualitySelectorItemsTest, TheAutomaticChoiceFollowsMemoryThenHistoryThenPreference) {
    const Channel page = choicePage(QStringLiteral("1080p"));
    const OwnCopy own = ownCopyOf(page, {}, {});
    const QList<QualityVariant> copies{selectorCopy("hdr", "B", "4K HDR"), selectorCopy("sd", "B", "SD"),
                                       selectorCopy("vf", "B", "720p", "VF")};
    struct Case {
        const char* what;
        std::optional<QString> lastQuality;
        std::optional<QString> lastId;
        std::optional<QString> preferred;
        QSet<QString> history;
        std::optional<QString> expected;
    };
    // After the description, a row gives last quality, last id, preferred quality, history and the
    // expected id, where no value means staying on the own copy. The first row sets both a stored
    // id and a 4K preference, and the stored id wins. A preference of "4K" finds "4K HDR", so it
    // matches a family and not the exact text.
    const std::vector<Case> cases{
        {"the stored copy id", {}, QStringLiteral("sd"), QStringLiteral("4K"), {}, QStringLiteral("sd")},
        {"the stored own id keeps the own copy",
         {},
         QStringLiteral("own"),
         QStringLiteral("4K"),
         {},
         std::nullopt},
        {"the stored label", QStringLiteral("720p \u00B7 VF"), {}, {}, {}, QStringLiteral("vf")},
        {"the history's copy", {}, {}, {}, {"sd"}, QStringLiteral("sd")},
        {"the preferred family", {}, {}, QStringLiteral("4K"), {}, QStringLiteral("hdr")},
        {"the best overall", {}, {}, {}, {}, QStringLiteral("hdr")},
        {"preferred 1080p: the own copy", {}, {}, QStringLiteral("1080p"), {}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto choice = automaticVariantChoice(
            AutomaticChoiceInput{page, own, copies, c.lastQuality, c.lastId, c.preferred, c.history});
        EXPECT_EQ(choice ? std::optional<QString>(choice->channelId) : std::nullopt, c.expected) << c.what;
    }
    // With no other copies there is nothing to switch to, even though the 4K preference does not
    // fit the 1080p page.
    EXPECT_EQ(automaticVariantChoice(AutomaticChoiceInput{page, own, {}, {}, {}, QStringLiteral("4K"), {}}),
              std::nullopt);
}

}  // namespace
}  // namespace tavix
