#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>

#include "base/state/async_value.h"
#include "core/catalogue/catalogue_tab_items.h"
#include "core/l10n/app_localizations.h"

namespace tavix {

// What the films or series tab reads and calls.
struct CatalogueTabDependencies {
    std::function<AsyncValue<QList<CategoryWithChannels>>()> categories;
    std::function<AsyncValue<QList<Channel>>()> popular;
    std::function<QList<Channel>()> favorites;
    std::function<AsyncValue<QList<WatchHistoryItem>>()> continueWatching;
    std::function<AsyncValue<QList<Channel>>()> recommendations;
    std::function<int()> batchLimit;
    std::function<AsyncValue<QStringList>()> genres;
    std::function<std::optional<BrowseFilter>()> filter;
    // None removes the type's cache entry.
    std::function<void(std::optional<BrowseFilter>)> setFilter;
    // Grows the category batch of the type by one step.
    std::function<void()> grow;
    // Invalidates the catalogue holder of the type.
    std::function<void()> reloadCatalogue;
    // Pull-to-refresh: invalidates the tab's holders and returns at once.
    std::function<void()> refresh;
    std::function<void(QString address, QVariant extra)> push;
    // The card map of a continue-watching item (see continueWatchingCard).
    std::function<QVariantMap(const WatchHistoryItem&)> historyCard;
    std::function<void(WatchHistoryItem item)> activateHistory;
    std::function<void(Channel channel, QList<Channel> zappingList, QString title)> openLive;
};

// The films or series tab: the genre chips, the filter actions (genre and
// platform exclusive), category mode's list (Popular, favourites, continue
// watching, recommendations, one row per category, the load-more sentinel)
// or browse mode, and whether the header may take the focus.
class CatalogueTabViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString type READ type CONSTANT)
    Q_PROPERTY(QString language READ language CONSTANT)
    // Of the category list: "loading", "data" or "error".
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText CONSTANT)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle CONSTANT)
    Q_PROPERTY(QString emptySubtitle READ emptySubtitle CONSTANT)
    Q_PROPERTY(QString emptyIcon READ emptyIcon CONSTANT)
    // One map per item: "kind" (popular, favorites, continueWatching,
    // recommendations, category, sentinel, manage) and what its row shows;
    // the manage item's "label" names the type's categories.
    Q_PROPERTY(QVariantList items READ items NOTIFY changed)
    // The rows read their item by index: a row binding that reads `items`
    // copies every row's cards into script each time.
    Q_PROPERTY(int itemCount READ itemCount NOTIFY changed)
    Q_PROPERTY(QStringList genres READ genres NOTIFY changed)
    // "" while no genre is chosen.
    Q_PROPERTY(QString selectedGenre READ selectedGenre NOTIFY changed)
    // -1 while no platform is chosen.
    Q_PROPERTY(int selectedProviderId READ selectedProviderId NOTIFY changed)
    Q_PROPERTY(bool browseMode READ browseMode NOTIFY changed)
    Q_PROPERTY(bool headerFocusable READ headerFocusable NOTIFY headerFocusableChanged)
public:
    CatalogueTabViewModel(CatalogueTabDependencies deps, QString type, QString language,
                          QObject* parent = nullptr);

    // Reads everything again (the wiring calls it on every holder change).
    void rebuild();

    QString type() const { return m_type; }
    QString language() const { return m_texts.localeName(); }
    QString status() const { return m_status; }
    QString errorText() const { return m_texts.text("catalogue_load_failed"); }
    bool empty() const { return m_list.empty; }
    QString emptyTitle() const;
    QString emptySubtitle() const;
    QString emptyIcon() const;
    QVariantList items() const { return m_items; }
    int itemCount() const { return int(m_items.size()); }
    Q_INVOKABLE QVariant itemAt(int index) const { return m_items.value(index); }
    QStringList genres() const { return m_genres; }
    QString selectedGenre() const;
    int selectedProviderId() const;
    bool browseMode() const { return catalogueBrowseMode(m_filter); }
    bool headerFocusable() const { return m_headerFocusable; }
    const CatalogueTabList& list() const { return m_list; }

    // A genre chip (empty: "All"); choosing a genre clears the platform.
    Q_INVOKABLE void selectGenre(const QString& genre);
    // A platform card (-1: deselect); choosing one clears the genre.
    Q_INVOKABLE void selectProvider(int providerId);
    // Back to category mode with nothing chosen.
    Q_INVOKABLE void clearFilter();
    // A scrollable of the content reports its offset: the header may take
    // the focus only while that offset is at its start.
    Q_INVOKABLE void reportScrollOffset(double offset);
    // The sentinel came into view: the batch grows once per sentinel, so a
    // sentinel built again in the same place asks for nothing more.
    Q_INVOKABLE void grow();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void refresh();
    // The category page of the kept category at `categoryIndex`.
    Q_INVOKABLE void seeAllCategory(int categoryIndex);
    // The favourites page with the type's whole favourites list.
    Q_INVOKABLE void seeAllFavorites();
    // A card of the category row `categoryIndex` was chosen.
    Q_INVOKABLE void openCategoryCard(int categoryIndex, int channelIndex);
    // A header row's card asked for a page or a live channel.
    Q_INVOKABLE void openRoute(const QString& address);
    Q_INVOKABLE void openLive(const QVariant& channel, const QVariantList& zappingList, const QString& title);
    Q_INVOKABLE void activateContinueWatching(int index);

Q_SIGNALS:
    void changed();
    void headerFocusableChanged();

private:
    void storeFilter(std::optional<BrowseFilter> filter);
    QString favoritesTitle() const;

    CatalogueTabDependencies m_deps;
    QString m_type;
    AppLocalizations m_texts;
    QString m_status = QStringLiteral("loading");
    CatalogueTabList m_list;
    QList<Channel> m_favorites;
    QVariantList m_items;
    QStringList m_genres;
    std::optional<BrowseFilter> m_filter;
    bool m_headerFocusable = true;
    // The batch limit whose sentinel already grew it.
    int m_grownFromLimit = -1;
    int m_batchLimit = 0;
};

}  // namespace tavix
