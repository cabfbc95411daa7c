#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

#include "base/state/async_value.h"
#include "core/catalogue/browse_fetch.h"
#include "core/catalogue/deferred_page_request.h"
#include "core/catalogue/paged_channel_model.h"
#include "core/history/watch_history_item.h"
#include "core/l10n/app_localizations.h"

namespace tavix {

// What the browse grid of one type reads and calls.
struct BrowseViewDependencies {
    std::function<AsyncValue<BrowseResult>()> state;
    // The grid holder's current filter.
    std::function<BrowseFilter()> filter;
    PlatformNameLookup platformName;
    std::function<AsyncValue<QList<WatchHistoryItem>>()> continueWatching;
    std::function<QVariantMap(const WatchHistoryItem&)> historyCard;
    std::function<void(WatchHistoryItem item)> activateHistory;
    std::function<void()> loadMore;
    // Pull-to-refresh and retry: the history holders, then page 1 again.
    std::function<void()> refresh;
    // The host's clear-filter action.
    std::function<void()> back;
    std::function<void(QString address)> push;
    std::function<void(Channel channel, QList<Channel> zappingList, QString title)> openLive;
};

// The filtered browse grid: its header (back to "All Categories", the
// filter's title, "N results"), the titles loaded so far, the unfiltered
// continue-watching row, paging near the end, refresh and the error view.
class BrowseViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString type READ type CONSTANT)
    // "loading", "data" or "error".
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(QVariantList channels READ channels NOTIFY changed)
    // The grid's delegates read their channel by index: a delegate binding
    // that reads `channels` copies the whole list into script each time.
    Q_PROPERTY(int count READ count NOTIFY changed)
    // The same channels as a list model: a page added at the end adds rows
    // to the grid instead of giving it a new list.
    Q_PROPERTY(tavix::PagedChannelModel* titles READ titles CONSTANT)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed)
    // Continue-watching cards of the type; empty under a filter and for live.
    Q_PROPERTY(QVariantList continueWatching READ continueWatching NOTIFY changed)
    Q_PROPERTY(QString continueWatchingKey READ continueWatchingKey CONSTANT)
    Q_PROPERTY(QString backLabel READ backLabel CONSTANT)
    Q_PROPERTY(QString errorText READ errorText CONSTANT)
    Q_PROPERTY(QString noResultsText READ noResultsText CONSTANT)
public:
    BrowseViewModel(BrowseViewDependencies deps, QString type, QString language, QObject* parent = nullptr);

    void rebuild();

    QString type() const { return m_type; }
    QString status() const { return m_status; }
    QString title() const;
    QString countText() const;
    qint64 total() const { return m_total; }
    QVariantList channels() const { return m_channelValues; }
    int count() const { return int(m_channelValues.size()); }
    Q_INVOKABLE QVariant channelAt(int index) const { return m_channelValues.value(index); }
    PagedChannelModel* titles() const { return m_titles; }
    bool hasMore() const { return m_hasMore; }
    QVariantList continueWatching() const { return m_historyCards; }
    QString continueWatchingKey() const { return QStringLiteral("browse:continueWatching:") + m_type; }
    QString backLabel() const { return m_texts.text("browse_all_categories"); }
    QString errorText() const { return m_texts.text("error_generic"); }
    QString noResultsText() const { return m_texts.text("browse_no_results"); }

    Q_INVOKABLE void loadMore();
    // A scroll movement ended with this geometry: more is asked for near the end.
    Q_INVOKABLE void scrollEnded(double contentHeight, double viewHeight, double offset);
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void back();
    Q_INVOKABLE void open(int index);
    Q_INVOKABLE bool isRowEnd(int index, int columns) const;
    Q_INVOKABLE void activateContinueWatching(int index);

Q_SIGNALS:
    void changed();

private:
    BrowseViewDependencies m_deps;
    QString m_type;
    AppLocalizations m_texts;
    QString m_status = QStringLiteral("loading");
    BrowseFilter m_filter;
    QList<Channel> m_channels;
    QVariantList m_channelValues;
    PagedChannelModel* m_titles = new PagedChannelModel(this);
    qint64 m_total = 0;
    bool m_hasMore = false;
    QList<WatchHistoryItem> m_history;
    QVariantList m_historyCards;
    DeferredPageRequest m_nextPage{this};
};

}  // namespace tavix
