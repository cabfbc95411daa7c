#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <optional>

#include "models/channel.h"

namespace tavix {

// One category of one content type with its first channels (at most 15), as
// the category rows, the live views and the guide show it. A merged live
// category stands for several local categories: its id is "merged:" + key,
// and it carries its members' ids.
struct CategoryWithChannels {
    QString id;
    QString name;
    QString type;
    qint64 displayOrder = 0;
    QList<Channel> channels;
    // Plain: the entries of `channels`; merged: the distinct live groups of
    // all members.
    qint64 channelCount = 0;
    std::optional<QStringList> memberCategoryIds;

    // The members when merged, else this category's own id.
    QStringList effectiveCategoryIds() const;
    bool isMerged() const { return memberCategoryIds.has_value(); }
};

// The paged channel list of one category, as accumulated so far.
struct CategoryPage {
    // The stored name; empty when the row is missing and on merged pages.
    QString name;
    QList<Channel> channels;
    qint64 total = 0;
    bool hasMore = false;
};

}  // namespace tavix

Q_DECLARE_METATYPE(tavix::CategoryWithChannels)
Q_DECLARE_METATYPE(tavix::CategoryPage)
