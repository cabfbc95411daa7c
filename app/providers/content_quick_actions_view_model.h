#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

#include "base/state/providers.h"
#include "core/favorites/quick_actions_rules.h"
#include "models/channel.h"

namespace tavix {

// How a quick-actions sheet asks its opener to end it.
enum class QuickActionsOutcome { Closed, Replay, ChangeQuality, OpenDetails };

// The quick actions of one title: every flag derived anew from the app's
// holders at each change (favourites, progress, episodes, watched episodes,
// episode positions, live group copies, lists, dismissals), and the actions,
// one run at a time each. Messages go to the app's snack bar while the sheet
// is open; an action outliving the sheet finishes quietly.
class ContentQuickActionsViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString posterUrl READ posterUrl CONSTANT)
    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(bool isLive READ isLive CONSTANT)
    Q_PROPERTY(QVariantList pills READ pills NOTIFY changed)
    Q_PROPERTY(bool showContinue READ showContinue NOTIFY changed)
    Q_PROPERTY(QString continuePercentText READ continuePercentText NOTIFY changed)
    Q_PROPERTY(double continueProgress READ continueProgress NOTIFY changed)
    Q_PROPERTY(QVariantList actions READ actionsForView NOTIFY changed)
    Q_PROPERTY(bool listsPanelOpen READ listsPanelOpen NOTIFY changed)
    Q_PROPERTY(QString listsSubtitle READ listsSubtitle NOTIFY changed)
    // "loading", "error", "empty" or "chips".
    Q_PROPERTY(QString listsBody READ listsBody NOTIFY changed)
    Q_PROPERTY(QString listsError READ listsError NOTIFY changed)
    Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)
public:
    using Finish = std::function<void(QuickActionsOutcome)>;

    ContentQuickActionsViewModel(ProviderContainer& container, Channel channel, bool changeQualityGiven,
                                 Finish finish, QObject* parent = nullptr);
    ~ContentQuickActionsViewModel() override;

    QString title() const;
    QString posterUrl() const;
    QString description() const;
    bool isLive() const { return m_channel.isLive(); }
    QVariantList pills() const;
    bool showContinue() const;
    QString continuePercentText() const;
    double continueProgress() const;
    QVariantList actionsForView() const;
    bool listsPanelOpen() const { return m_listsPanelOpen; }
    QString listsSubtitle() const;
    QString listsBody() const;
    QString listsError() const;
    QVariantList chips() const;

    const QuickActionsState& state() const { return m_state; }
    bool isBusy(QuickAction action) const { return m_busy.contains(static_cast<int>(action)); }
    bool isPending(const QString& listId) const { return m_pendingLists.contains(listId); }

    // Runs the tile of that key ("favorite", "replay", "changeQuality",
    // "markWatched", "myLists", "removeFromHistory", "dismiss"); nothing
    // while it is busy, disabled or not shown.
    Q_INVOKABLE void trigger(const QString& key);
    Q_INVOKABLE void toggleList(const QString& listId);
    // False (and nothing sent) for a name that is blank once trimmed.
    Q_INVOKABLE bool createList(const QString& name);
    Q_INVOKABLE void openDetails();
    // The sheet has gone: no message is shown and no flag changes after this.
    Q_INVOKABLE void close();
    bool isOpen() const { return m_open; }

    // Each action's run, for callers that wait on it; trigger() uses them.
    QCoro::Task<void> toggleFavorite();
    QCoro::Task<void> toggleWatched();
    QCoro::Task<void> removeFromHistory();
    QCoro::Task<void> toggleDismiss();
    QCoro::Task<void> toggleListMembership(QString listId);
    QCoro::Task<void> createListWithTitle(QString name);

Q_SIGNALS:
    void changed();

private:
    void follow();
    void followBatch();
    void rebuild();
    QuickActionsInputs inputs() const;
    void setBusy(QuickAction action, bool busy);
    void showMessage(const QString& text, bool hideCurrent, std::optional<int> durationMs);
    bool offers(QuickAction action) const;

    ProviderContainer* m_container;
    Channel m_channel;
    bool m_changeQualityGiven = false;
    Finish m_finish;
    bool m_open = true;
    bool m_listsPanelOpen = false;
    QSet<int> m_busy;
    QSet<QString> m_pendingLists;
    QString m_batchKey;
    QuickActionsState m_state;
    std::vector<ProviderSubscription> m_following;
    std::optional<ProviderSubscription> m_batchFollowing;
};

// The quick-action tile keys of the view, by action.
QString quickActionKey(QuickAction action);

}  // namespace tavix
