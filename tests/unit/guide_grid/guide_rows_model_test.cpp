// The guide's rows model across a new channel list: rows that keep their
// channel are updated in place (their delegates, and the focus on one of
// them, survive a page appended, a reload of the same rows or a reload with
// fewer pages); any other list starts over.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <vector>

#include "core/guide/guide_rows_model.h"
#include "fakes/time/manual_clock.h"

namespace tavix {
namespace guide_rows_model_test {

Channel live(const QString& id, const QString& name) {
    return Channel(id, QStringLiteral("src"), name, QStringLiteral("http://s/") + id, QStringLiteral("live"),
                   QDateTime::fromSecsSinceEpoch(0), Channel::Details());
}

QList<Channel> channels(int from, int to, const QString& prefix = QStringLiteral("c"),
                        const QString& name = QStringLiteral("Name")) {
    QList<Channel> list;
    for (int i = from; i < to; ++i)
        list.append(live(prefix + QString::number(i), name + QString::number(i)));
    return list;
}

TEST(GuideRowsModelTest, RowsThatKeepTheirChannelAreUpdatedInPlace) {
    struct Case {
        const char* name;
        QList<Channel> next;
        bool reset;
        int inserted;  // rows inserted at the end
        int removed;   // rows removed from the end
    };
    const std::vector<Case> cases{
        {"a page appended", channels(0, 120), false, 60, 0},
        {"the same rows reloaded, renamed", channels(0, 60, QStringLiteral("c"), QStringLiteral("New")),
         false, 0, 0},
        {"fewer pages after a reload", channels(0, 30), false, 0, 30},
        {"another list", channels(0, 60, QStringLiteral("d")), true, 0, 0},
        {"a row moved", channels(1, 61), true, 0, 0},
        {"empty", {}, true, 0, 0},
    };
    auto clock = std::make_shared<ManualClock>(QDateTime(QDate(2026, 3, 2), QTime(14, 40)));
    GuideWindow window(clock);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuideRowsModel model(GuideRowsModel::Inputs{&window, [](int) { return QList<EpgProgram>(); }, {}});
        model.setChannels(channels(0, 60));
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

        model.setChannels(c.next);

        EXPECT_EQ(resets.count(), c.reset ? 1 : 0);
        EXPECT_EQ(model.rowCount(), c.next.size());
        if (c.reset)
            continue;
        EXPECT_EQ(inserts.count(), c.inserted > 0 ? 1 : 0);
        if (c.inserted > 0) {
            EXPECT_EQ(inserts.first().at(2).toInt() - inserts.first().at(1).toInt() + 1, c.inserted);
        }
        EXPECT_EQ(removals.count(), c.removed > 0 ? 1 : 0);
        if (c.removed > 0) {
            EXPECT_EQ(removals.first().at(2).toInt() - removals.first().at(1).toInt() + 1, c.removed);
        }
        // The kept rows show what the new list says of them.
        ASSERT_EQ(changes.count(), 1);
        EXPECT_EQ(changes.first().at(0).toModelIndex().row(), 0);
        EXPECT_EQ(changes.first().at(1).toModelIndex().row(), std::min<int>(60, c.next.size()) - 1);
        EXPECT_EQ(model.data(model.index(0), GuideRowsModel::TitleRole).toString(), c.next.first().name());
    }
}

}  // namespace guide_rows_model_test
}  // namespace tavix
