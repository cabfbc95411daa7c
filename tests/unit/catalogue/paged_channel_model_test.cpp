/*
 * Checks which signals a view receives when setItems replaces a paged list: inserted rows for a
 * list that extends the shown one, changed rows for new content under the same ids, a reset for
 * another order, a shorter list or other ids, and nothing for an equal list. feed() turns the
 * signals of one setItems into counts, which the table test compares with each case before it
 * reads the rows back. The second test repeats the equal and grown cases with ChannelValue entries
 * in place of maps.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <memory>

#include "core/catalogue/paged_channel_model.h"
#include "core/widgets/channel_value.h"

namespace tavix {
namespace {

// Without a name the id stands in, so film("b") and film("b", "renamed") share a key and differ
// only in content.
QVariant film(const QString& id, const QString& name = QString()) {
    return QVariantMap{{QStringLiteral("id"), id}, {QStringLiteral("name"), name.isEmpty() ? id : name}};
}

QVariantList films(const QStringList& ids) {
    QVariantList list;
    for (const QString& id : ids)
        list.append(film(id));
    return list;
}

// What a view of the model saw of one setItems.
struct Seen {
    int resets = 0;
    int inserted = 0;
    int changed = 0;
};

// The spies are attached after the model's first fill, so only the signals of this one setItems
// are counted.
Seen feed(PagedChannelModel& model, const QVariantList& items) {
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    model.setItems(items);
    Seen seen;
    seen.resets = int(resets.size());
    // Arguments 1 and 2 are the first and last row, both inclusive: 2 and 3 count as two rows.
    // Summing rows keeps the result the same however many signals carry them.
    for (const QList<QVariant>& insert : inserts)
        seen.inserted += insert.at(2).toInt() - insert.at(1).toInt() + 1;
    for (const QList<QVariant>& change : changes)
        seen.changed += change.at(1).toModelIndex().row() - change.at(0).toModelIndex().row() + 1;
    return seen;
}

TEST(PagedChannelModel, ANewListReachesTheViewAsTheLeastChange) {
    struct Case {
        const char* what;
        QVariantList shown;
        QVariantList next;
        Seen expected;
    };
    const QList<Case> cases{
        {"the first page into an empty grid", {}, films({"a", "b"}), {.inserted = 2}},
        {"the next page", films({"a", "b"}), films({"a", "b", "c", "d"}), {.inserted = 2}},
        {"the same titles", films({"a", "b"}), films({"a", "b"}), {}},
        {"one title read again changed",
         films({"a", "b", "c"}),
         {film("a"), film("b", "renamed"), film("c")},
         {.changed = 1}},
        {"another order", films({"a", "b"}), films({"b", "a"}), {.resets = 1}},
        {"the first page again under a longer grid",
         films({"a", "b", "c"}),
         films({"a", "b"}),
         {.resets = 1}},
        {"another category", films({"a", "b"}), films({"x", "y", "z"}), {.resets = 1}},
        {"emptied", films({"a"}), {}, {.resets = 1}},
    };
    for (const Case& test : cases) {
        PagedChannelModel model;
        // Checks the model's own consistency as its signals arrive; in Warning mode a breach is
        // logged and does not fail the test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
        model.setItems(test.shown);
        const Seen seen = feed(model, test.next);
        EXPECT_EQ(seen.resets, test.expected.resets) << test.what;
        EXPECT_EQ(seen.inserted, test.expected.inserted) << test.what;
        EXPECT_EQ(seen.changed, test.expected.changed) << test.what;
        // Stops here on a mismatch, because the loop below indexes test.next by the model's row
        // count.
        ASSERT_EQ(model.count(), test.next.size()) << test.what;
        for (int row = 0; row < model.count(); ++row)
            EXPECT_EQ(model.data(model.index(row), PagedChannelModel::ChannelRole), test.next.at(row))
                << test.what << " row " << row;
    }
}

TEST(PagedChannelModel, ChannelValuesAreKeyedByTheirChannelId) {
    const auto value = [](const QString& id) {
        return QVariant::fromValue(ChannelValue{std::make_shared<const Channel>(
            Channel(id, QStringLiteral("s1"), id, QString(), QStringLiteral("movie"), QDateTime()))});
    };
    PagedChannelModel model;
    const QVariantList page{value("a"), value("b")};
    model.setItems(page);
    EXPECT_EQ(PagedChannelModel::keyOf(page.at(1)), QStringLiteral("b"));

    // The same records again change nothing; the next page adds its rows.
    EXPECT_EQ(feed(model, page).changed, 0);
    // The grown list reuses the records of `page`, so the first two rows compare equal and only
    // "c" is new.
    const Seen grown = feed(model, page + QVariantList{value("c")});
    EXPECT_EQ(grown.resets, 0);
    EXPECT_EQ(grown.inserted, 1);
    EXPECT_EQ(model.roleNames().value(PagedChannelModel::ChannelRole), QByteArray("channel"));
}

}  // namespace
}  // namespace tavix
