#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "base/time/clock.h"
#include "core/home/hero_slider_model.h"
#include "core/home/home_section_item.h"
#include "core/home/home_tab_rules.h"
#include "core/l10n/app_localizations.h"

namespace tavix {

// What the home tab reads and calls.
struct HomeTabViewDependencies {
    // None while the profile's source list is not known.
    std::function<std::optional<QList<Source>>()> sources;
    std::function<std::optional<QList<HomeSection>>()> sectionOrder;
    std::function<std::optional<QList<HomeSection>>()> hiddenSections;
    std::function<bool()> hasContent;
    std::function<bool()> isLoading;
    std::function<bool()> hasHero;
    std::function<QList<HomeSection>()> visibleSections;
    std::function<HomeTabFeeds()> feeds;
    // The card map of a continue-watching item (see continueWatchingCard).
    std::function<QVariantMap(const WatchHistoryItem&)> historyCard;
    // Pull-to-refresh: invalidates the tab's holders and returns at once.
    std::function<void()> refresh;
    std::function<void(QString address, QVariant extra)> push;
    // What choosing a continue-watching card does (see ContinueWatchingLauncher).
    std::function<void(WatchHistoryItem item)> activateHistory;
    // Starts a live channel with its title, and the channels to zap through
    // when a row gives them.
    std::function<void(Channel channel, std::optional<QList<Channel>> zappingList, QString title)> openLive;
    std::shared_ptr<Clock> clock;
};

// The home tab: which of feed, first-sync waiting view and empty state shows,
// the sections in the user's order, the TV peek-bar labels, the favourites'
// "See All" and pull-to-refresh.
class HomeTabViewModel : public QObject {
    Q_OBJECT
    // "feed", "waiting" or "empty".
    Q_PROPERTY(QString view READ view NOTIFY changed)
    Q_PROPERTY(bool contentSyncing READ contentSyncing NOTIFY changed)
    Q_PROPERTY(bool tmdbMatching READ tmdbMatching NOTIFY changed)
    Q_PROPERTY(bool hasHero READ hasHero NOTIFY changed)
    // HomeSectionItem objects in the shown order (hidden ones left out).
    Q_PROPERTY(QList<QObject*> sections READ sections NOTIFY sectionsChanged)
    // Titles of the shown sections that have something, for the TV peek bar.
    Q_PROPERTY(QStringList tvSectionLabels READ tvSectionLabels NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle CONSTANT)
    Q_PROPERTY(QString emptyMessage READ emptyMessage CONSTANT)
    Q_PROPERTY(QString language READ language CONSTANT)
    Q_PROPERTY(tavix::HeroSliderModel* hero READ hero CONSTANT)
public:
    HomeTabViewModel(HomeTabViewDependencies deps, QString language, QObject* parent = nullptr);

    // Reads everything again (the wiring calls it on every holder change).
    void rebuild();

    QString view() const { return homeTabViewName(m_view); }
    HomeTabView viewKind() const { return m_view; }
    bool contentSyncing() const { return m_contentSyncing; }
    bool tmdbMatching() const { return m_tmdbMatching; }
    bool hasHero() const { return m_hasHero; }
    QList<QObject*> sections() const;
    QList<HomeSectionItem*> sectionItems() const { return m_sections; }
    HomeSectionItem* sectionItem(HomeSection section) const;
    QStringList tvSectionLabels() const { return m_tvLabels; }
    QString emptyTitle() const { return m_texts.text("home_empty_title"); }
    QString emptyMessage() const { return m_texts.text("home_empty_message"); }
    QString language() const { return m_texts.localeName(); }
    const AppLocalizations& texts() const { return m_texts; }
    HeroSliderModel* hero() const { return m_hero; }

    // The favourites page with the whole list of the section's type, not only
    // the cards the row shows. Nothing for a section without that action.
    Q_INVOKABLE void seeAll(const QString& sectionName);
    // Pull-to-refresh (or the refresh key): starts the reloads and ends at once.
    Q_INVOKABLE void refresh();
    // A row's card asked for a page (a detail route, the lists page).
    Q_INVOKABLE void openRoute(const QString& address);
    // A row's live card (a ChannelValue) with the row's live channels.
    Q_INVOKABLE void openLive(const QVariant& channel, const QVariantList& zappingList, const QString& title);
    // The continue-watching card at `index` was chosen.
    Q_INVOKABLE void activateContinueWatching(int index);
    // Secondary click or the menu key on that card: asks for its quick actions.
    Q_INVOKABLE void requestQuickActions(int index);
    Q_INVOKABLE double tvRowViewportInset(double windowHeight, double topSafeInset, double bottomSafeInset,
                                          double rowExtent) const;

Q_SIGNALS:
    void changed();
    void sectionsChanged();
    // The quick-actions sheet of a title (a ChannelValue) is asked for.
    void quickActionsRequested(const QVariant& channel);

private:
    void rebuildSections(const HomeTabFeeds& feeds, bool hasContent);
    void rebuildHero(const HomeTabFeeds& feeds);
    std::optional<WatchHistoryItem> continueWatchingItem(int index) const;
    void scheduleWaitingExpiry(const std::optional<QDateTime>& expiry, const QDateTime& now);

    HomeTabViewDependencies m_deps;
    AppLocalizations m_texts;
    HomeTabView m_view = HomeTabView::empty;
    bool m_contentSyncing = false;
    bool m_tmdbMatching = false;
    bool m_hasHero = false;
    QList<HomeSectionItem*> m_sections;
    QStringList m_tvLabels;
    TimerHandle m_waitingExpiry;
    HeroSliderModel* m_hero = nullptr;
    // The popular and recommended lists the hero was last chosen from.
    std::optional<std::array<QList<Channel>, 3>> m_heroInputs;
    bool m_heroPlaceholder = false;
};

}  // namespace tavix
