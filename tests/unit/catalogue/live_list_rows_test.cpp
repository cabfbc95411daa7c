// The rows of the live view's lists: a list grown at its end inserts only its
// new rows, so the view keeps its delegates, focus and scroll; every other
// list replaces the rows.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <optional>

#include "core/live/live_list_rows.h"

namespace tavix {
namespace live_list_rows_test {

QStringList shownOf(const LiveListRows& rows) {
    const int role = rows.roleNames().key(QByteArrayLiteral("value"));
    QStringList values;
    for (int i = 0; i < rows.rowCount(); ++i)
        values << rows.data(rows.index(i), role).toString();
    return values;
}

// Each row's value is its key in capitals; `asked` collects the rows whose
// value was asked for.
void show(LiveListRows& rows, const QStringList& keys, QList<qsizetype>* asked = nullptr) {
    rows.show(keys, [&](qsizetype i) {
        if (asked)
            *asked << i;
        return QVariant(keys.at(i).toUpper());
    });
}

struct Case {
    const char* what;
    QStringList shown;
    QStringList next;
    // The rows inserted ([first, last]); none when the rows were replaced.
    std::optional<std::pair<int, int>> inserted;
};

TEST(LiveListRows, AListGrownAtItsEndInsertsOnlyItsNewRows) {
    const QList<Case> cases = {
        {"the next page", {"a", "b"}, {"a", "b", "c", "d"}, std::pair{2, 3}},
        {"a first list", {}, {"a", "b"}, std::nullopt},
        {"another category", {"a", "b"}, {"x", "y", "z"}, std::nullopt},
        {"same ends, other middle", {"a", "b", "c"}, {"a", "x", "c", "d"}, std::nullopt},
        {"the same keys again", {"a", "b"}, {"a", "b"}, std::nullopt},
        {"a shorter list", {"a", "b", "c"}, {"a", "b"}, std::nullopt},
        {"an empty list", {"a"}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LiveListRows rows;
        show(rows, c.shown);
        QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&rows, &QAbstractItemModel::modelReset);
        QList<qsizetype> asked;
        show(rows, c.next, &asked);

        QStringList expected;
        for (const QString& key : c.next)
            expected << key.toUpper();
        EXPECT_EQ(shownOf(rows), expected);
        EXPECT_EQ(rows.count(), c.next.size());
        if (c.inserted) {
            ASSERT_EQ(inserted.size(), 1);
            EXPECT_EQ(inserted.at(0).at(1).toInt(), c.inserted->first);
            EXPECT_EQ(inserted.at(0).at(2).toInt(), c.inserted->second);
            EXPECT_EQ(reset.size(), 0);
            EXPECT_EQ(asked.size(), c.inserted->second - c.inserted->first + 1)
                << "only the new rows are made";
            EXPECT_EQ(asked.value(0), c.inserted->first);
        } else {
            EXPECT_EQ(inserted.size(), 0);
            EXPECT_EQ(reset.size(), 1);
            EXPECT_EQ(asked.size(), c.next.size());
        }
    }
}

TEST(LiveListRows, OneRoleSoThatADelegateReadsTheValueAsModelData) {
    LiveListRows rows;
    show(rows, {"a", "b"});
    EXPECT_EQ(rows.roleNames().size(), 1);
    EXPECT_FALSE(rows.data(rows.index(0), Qt::DisplayRole).isValid());
    EXPECT_FALSE(rows.data(rows.index(5), rows.roleNames().keys().first()).isValid());
    EXPECT_EQ(rows.valueAt(1).toString(), "B");
}

}  // namespace live_list_rows_test
}  // namespace tavix
