#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>

#include "core/home/home_tab_rules.h"

namespace tavix {

class AppLocalizations;

// One section of the home feed as its row reads it. The feed keeps the same
// object for a section while the order stays, so a change of one holder
// redraws that row alone.
class HomeSectionItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name CONSTANT)
    // "continueWatching", "myLists" or "content".
    Q_PROPERTY(QString kind READ kind CONSTANT)
    Q_PROPERTY(QString rowKey READ rowKey CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // ChannelValue records of a content row.
    Q_PROPERTY(QVariantList channels READ channels NOTIFY changed)
    // Card maps of the continue-watching row (see continueWatchingCard).
    Q_PROPERTY(QVariantList historyItems READ historyItems NOTIFY changed)
    // [{id, name, itemCount, previewUrl}] of the lists row.
    Q_PROPERTY(QVariantList lists READ lists NOTIFY changed)
    Q_PROPERTY(int maxCount READ maxCount NOTIFY changed)
    // "favorites" (the favourites page), "expand" (in place) or "".
    Q_PROPERTY(QString seeAll READ seeAll NOTIFY changed)
    // "content", "continueWatching" or "".
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
public:
    HomeSectionItem(HomeSection section, QObject* parent = nullptr);

    HomeSection section() const { return m_row.section; }
    const HomeSectionRow& row() const { return m_row; }
    // Takes the new row; `changed` only when something the row shows differs.
    void update(HomeSectionRow row, const std::function<QVariantMap(const WatchHistoryItem&)>& historyCard);

    QString name() const;
    QString kind() const;
    QString rowKey() const;
    QString title() const { return m_row.title; }
    QVariantList channels() const { return m_channels; }
    QVariantList historyItems() const { return m_historyItems; }
    QVariantList lists() const { return m_lists; }
    int maxCount() const { return m_row.maxCount; }
    QString seeAll() const;
    QString placeholder() const;
    bool shown() const { return m_row.shown; }

Q_SIGNALS:
    void changed();

private:
    HomeSectionRow m_row;
    bool m_filled = false;
    QVariantList m_channels;
    QVariantList m_historyItems;
    QVariantList m_lists;
};

QVariantList channelValueList(const QList<Channel>& channels);

}  // namespace tavix
