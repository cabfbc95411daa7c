#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/state/async_value.h"
#include "base/time/clock.h"
#include "models/profile.h"
#include "models/source.h"
#include "models/sync_progress.h"

namespace tavix {

// Whether a TMDB matching runs for the profile's sources: while the list
// loads (or reloads) and when a load failed, the previous answer stands, so
// neither a reload nor a network blip ends a running matching.
bool mainShellTmdbCondition(const AsyncValue<QList<Source>>& sources, bool previous, const QDateTime& now);
// Whether the sync banner shows: never while the list (re)loads or failed.
bool mainShellSyncCondition(const AsyncValue<QList<Source>>& sources, const QDateTime& now);
// The sync banner's text: the phase of the latest event, with
// " processed/total" when both are known and the total is above 0.
QString mainShellSyncLabel(const std::optional<SyncProgressEvent>& event);
// The TMDB banner's text, with " N%" while the share is a number below 1.
QString mainShellTmdbLabel(const AsyncValue<double>& progress);

// What the main shell reads and calls.
struct MainShellDependencies {
    std::shared_ptr<Clock> clock;
    std::function<AsyncValue<QList<Source>>()> sources;
    std::function<std::optional<SyncProgressEvent>()> syncEvent;
    std::function<AsyncValue<double>()> tmdbProgress;
    std::function<AsyncValue<Profile>()> profile;
    // Empties the HTTP response cache; never fails.
    std::function<QCoro::Task<void>()> clearResponseCache;
    // Reloads the home feed's and the catalogue's holders.
    std::function<void()> invalidateContent;
    std::function<void(QString address)> push;
};

// The state of the signed-in main screen: the selected and visited tabs, the
// sync and TMDB banners, the profile shown on the avatar buttons, and the
// reload of the content once a TMDB matching ends. The layout (bottom bar,
// rail, side menu) is the view's, chosen from the window width.
class MainShellModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY tabsChanged)
    // Indexes of the tabs built so far (0 from the start).
    Q_PROPERTY(QVariantList visitedTabs READ visitedTabs NOTIFY tabsChanged)
    Q_PROPERTY(bool showSyncBanner READ showSyncBanner NOTIFY bannersChanged)
    Q_PROPERTY(bool showTmdbBanner READ showTmdbBanner NOTIFY bannersChanged)
    Q_PROPERTY(QString syncLabel READ syncLabel NOTIFY bannersChanged)
    Q_PROPERTY(QString tmdbLabel READ tmdbLabel NOTIFY bannersChanged)
    Q_PROPERTY(QString profileName READ profileName NOTIFY profileChanged)
    Q_PROPERTY(QString profileAvatar READ profileAvatar NOTIFY profileChanged)
    Q_PROPERTY(bool profileKids READ profileKids NOTIFY profileChanged)
public:
    explicit MainShellModel(MainShellDependencies deps, QObject* parent = nullptr);

    // Reads the sources, the banners' progress and the profile again.
    void refresh();

    int selectedIndex() const { return m_selected; }
    QVariantList visitedTabs() const;
    bool isVisited(int index) const { return m_visited.contains(index); }
    bool tmdbRunning() const { return m_tmdbRunning; }
    bool showSyncBanner() const { return m_syncCondition && !m_syncDismissed; }
    bool showTmdbBanner() const { return m_tmdbRunning && !m_tmdbDismissed; }
    QString syncLabel() const { return m_syncLabel; }
    QString tmdbLabel() const { return m_tmdbLabel; }
    QString profileName() const { return m_profile ? m_profile->name() : QString(); }
    QString profileAvatar() const {
        return m_profile ? m_profile->avatarUrl().value_or(QString()) : QString();
    }
    bool profileKids() const { return m_profile && m_profile->isKids(); }

    // A navigation item was chosen. On the TV layout "My Lists" (4) and
    // "Search" (5) open their pages and leave the tabs as they are.
    Q_INVOKABLE void selectNavigationIndex(int index, bool tvLayout);
    // The back action on the phone layout: "home" when it went back to the
    // home tab, "confirmExit" on the home tab (ask before quitting).
    Q_INVOKABLE QString phoneBack();
    Q_INVOKABLE void dismissSyncBanner();
    Q_INVOKABLE void dismissTmdbBanner();
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void openSearch();
    Q_INVOKABLE void openProfiles();

Q_SIGNALS:
    void tabsChanged();
    void bannersChanged();
    void profileChanged();

private:
    void tmdbRunningTransition(bool running);
    QCoro::Task<void> reloadAfterMatching();
    void push(const QString& address);

    MainShellDependencies m_deps;
    int m_selected = 0;
    QSet<int> m_visited{0};
    bool m_tmdbRunning = false;
    bool m_syncCondition = false;
    bool m_syncDismissed = false;
    bool m_tmdbDismissed = false;
    QString m_syncLabel;
    QString m_tmdbLabel;
    std::optional<Profile> m_profile;
};

}  // namespace tavix
