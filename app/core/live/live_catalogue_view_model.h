#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

#include "base/state/async_value.h"
#include "base/time/clock.h"
#include "core/catalogue/category_with_channels.h"
#include "core/catalogue/deferred_page_request.h"
#include "core/guide/guide_channel_source.h"
#include "core/guide/guide_refresh.h"
#include "core/live/live_favorites_feed_model.h"
#include "core/live/live_list_rows.h"
#include "core/live/live_open.h"

namespace tavix {

// Whether any active source is syncing its main catalogue or its live
// channels right now.
struct LiveSyncFlags {
    bool content = false;
    bool live = false;
};

// What the live catalogue view reads and calls.
struct LiveCatalogueDependencies {
    std::shared_ptr<Clock> clock;
    // The live categories, merged across sources where merging is on.
    std::function<AsyncValue<QList<CategoryWithChannels>>()> categories;
    // The category the user chose last in this run (none at first).
    std::function<std::optional<QString>()> storedSelection;
    std::function<void(QString id)> setCategory;
    // The page holder of a category (plain or merged) and its actions.
    std::function<AsyncValue<CategoryPage>(const GuideChannelSource&)> page;
    std::function<void(const GuideChannelSource&)> loadMore;
    std::function<void(const GuideChannelSource&)> reloadPage;
    // Pull to refresh: the live catalogues and this category's page.
    std::function<void(const GuideChannelSource&)> refreshList;
    std::function<void()> reloadCatalogue;
    // The throttled refresh: every live catalogue and page holder, then one
    // guide download per active source, never awaited.
    std::function<void()> invalidateLive;
    std::function<void()> kickNetworkRefresh;
    std::function<LiveSyncFlags()> syncFlags;
    // Loads more categories per source into the live catalogue.
    std::function<void()> growCategories;
    LiveOpen openLive;
    // The favourites feed, made while the Favorites chip is selected.
    std::function<LiveFavoritesFeedModel*(QObject* parent)> makeFavoritesFeed;
    QString language = QStringLiteral("en");
};

// The Live mode of the live tab outside TV layouts: the chip row of the
// Favorites entry and the live categories, the selected category's channels
// page by page (or the favourites feed), and the refresh of the live
// catalogue and the guides when the tab is shown.
class LiveCatalogueViewModel : public QObject {
    Q_OBJECT
    // "loading", "error", "waiting" (nothing yet, a source is syncing),
    // "empty" or "ready".
    Q_PROPERTY(QString status READ status NOTIFY categoriesChanged)
    Q_PROPERTY(bool contentSyncing READ contentSyncing NOTIFY categoriesChanged)
    Q_PROPERTY(bool liveSyncing READ liveSyncing NOTIFY categoriesChanged)
    // {title, body, contentPill, livePill} of the sync waiting card.
    Q_PROPERTY(QVariantMap waitingTexts READ waitingTexts NOTIFY categoriesChanged)
    // The chip row (LiveListRows): {id, label, favorites} per chip, the
    // Favorites entry first. Told only when a chip changes: a reload of the
    // same categories keeps the row (and the key focus on it), a batch of
    // more categories adds its chips at the end.
    Q_PROPERTY(QObject* chips READ chipRows CONSTANT)
    // The effective selection: the favourites id, the stored category when
    // it still exists, else the first category.
    Q_PROPERTY(QString selectedId READ selectedId NOTIFY selectionChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectionChanged)
    Q_PROPERTY(bool favoritesSelected READ favoritesSelected NOTIFY selectionChanged)
    Q_PROPERTY(QString title READ title NOTIFY selectionChanged)
    Q_PROPERTY(bool reorderMode READ reorderMode WRITE setReorderMode NOTIFY reorderModeChanged)
    Q_PROPERTY(QObject* favoritesFeed READ favoritesFeed NOTIFY favoritesFeedChanged)
    // The category feed: "error", "waiting", "empty" or "list".
    Q_PROPERTY(QString feedStatus READ feedStatus NOTIFY feedChanged)
    // The channels shown (LiveListRows of ChannelValues): a page added at the
    // end costs only its own rows.
    Q_PROPERTY(QObject* channels READ channelRows CONSTANT)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY feedChanged)
    Q_PROPERTY(QString liveCategoryId READ liveCategoryId NOTIFY feedChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
public:
    // Tells how far the chip row may get from its end before more categories
    // are asked for.
    static constexpr int kChipsGrowMargin = 5;
    // The next page is asked for when less than this is left to scroll.
    static constexpr double kLoadMoreDistance = 300;

    LiveCatalogueViewModel(LiveCatalogueDependencies deps, bool activeAtCreation, QObject* parent = nullptr);

    QString status() const;
    bool contentSyncing() const { return m_sync.content; }
    bool liveSyncing() const { return m_sync.live; }
    QVariantMap waitingTexts() const;
    QVariantList chips() const { return m_chips; }
    QObject* chipRows() const { return m_chipRows; }
    QString selectedId() const { return m_selectedId; }
    int selectedIndex() const;
    bool favoritesSelected() const;
    QString title() const;
    bool reorderMode() const { return m_reorderMode; }
    void setReorderMode(bool on);
    QObject* favoritesFeed() const { return m_feed; }
    LiveFavoritesFeedModel* feedModel() const { return m_feed; }
    QString feedStatus() const { return m_feedStatus; }
    QObject* channelRows() const { return m_rows; }
    const QList<Channel>& channelList() const { return m_channels; }
    bool hasMore() const { return m_hasMore; }
    QString liveCategoryId() const { return m_source.liveCategoryId.value_or(QString()); }
    const GuideChannelSource& source() const { return m_source; }
    bool active() const { return m_active; }
    void setActive(bool active);

    // A holder changed: everything is read again.
    Q_INVOKABLE void refreshState();
    // The first frame is on screen: a view created active refreshes now (once).
    Q_INVOKABLE void firstFrameShown();
    // Skipped within 45 s of the last one unless forced.
    void refreshEpgIfNeeded(bool force = false);

    Q_INVOKABLE void selectCategory(const QString& id);
    // A horizontal drag on the feed ended with `velocity` px/s; true when it
    // changed category.
    Q_INVOKABLE bool swipe(double velocity);
    // The chip row shows up to chip `lastVisible`: near its end the live
    // catalogue loads more categories per source.
    Q_INVOKABLE void chipsShownUpTo(int lastVisible);
    // The channel list stopped scrolling with `remaining` pixels to its end.
    Q_INVOKABLE void listScrolled(double remaining);
    Q_INVOKABLE void pullToRefresh();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void retryPage();
    Q_INVOKABLE void play(int index);
    // The scroll position kept for a category's list.
    Q_INVOKABLE double scrollPositionOf(const QString& id) const { return m_scrollPositions.value(id, 0.0); }
    Q_INVOKABLE void keepScrollPosition(const QString& id, double y) { m_scrollPositions.insert(id, y); }

Q_SIGNALS:
    void categoriesChanged();
    void chipsChanged();
    void selectionChanged();
    void reorderModeChanged();
    void favoritesFeedChanged();
    void feedChanged();
    void activeChanged();
    // The chip at `index` is to be brought to the middle of the row.
    void centreChipRequested(int index);

private:
    void readFeed();
    void setFeed(LiveFavoritesFeedModel* feed);

    LiveCatalogueDependencies m_deps;
    GuideRefreshThrottle m_throttle;
    DeferredPageRequest m_pageRequest;
    AsyncValue<QList<CategoryWithChannels>> m_categories;
    LiveSyncFlags m_sync;
    QVariantList m_chips;
    LiveListRows* m_chipRows = nullptr;
    QString m_selectedId;
    QString m_lastCentredId;
    GuideChannelSource m_source;
    QString m_feedStatus = QStringLiteral("list");
    QList<Channel> m_channels;
    LiveListRows* m_rows = nullptr;
    bool m_hasMore = false;
    bool m_reorderMode = false;
    QPointer<LiveFavoritesFeedModel> m_feed;
    bool m_active = false;
    bool m_refreshAfterFirstFrame = false;
    qsizetype m_grownAtCount = -1;
    QHash<QString, double> m_scrollPositions;
};

}  // namespace tavix
