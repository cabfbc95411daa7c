#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/state/async_value.h"
#include "core/favorites/favorites_list.h"
#include "core/live/live_open.h"

namespace tavix {

// What the live favourites feed reads and calls.
struct LiveFavoritesFeedDependencies {
    std::function<AsyncValue<FavoritesList>()> favorites;
    // Virtual favourites turned into channels.
    std::function<QList<Channel>()> synthesized;
    // Legacy live favourites a source-reference favourite already covers.
    std::function<QSet<QString>()> shadowed;
    std::function<QCoro::Task<void>(QStringList favoriteIds)> reorderByFavoriteId;
    std::function<QCoro::Task<void>(QStringList channelIds)> reorderByChannelId;
    std::function<void()> reloadFavorites;
    std::function<void(QString text)> showSnack;
    LiveOpen openLive;
    QString language = QStringLiteral("en");
};

// The profile's live favourites as one playable list, and the reorder mode
// in which the user moves them: the order being made is a copy taken when
// the mode starts, changed only by the user's moves, and saved when the mode
// ends while the feed is still there. A feed that goes away (another chip,
// Replay) takes its unsaved order with it and sends nothing.
class LiveFavoritesFeedModel : public QObject {
    Q_OBJECT
    // "loading", "error", "empty" or "list".
    Q_PROPERTY(QString status READ status NOTIFY changed)
    // ChannelValues: the working order in reorder mode, else the favourites.
    Q_PROPERTY(QVariantList channels READ channels NOTIFY changed)
    // {title, logoUrl} per row of `channels`.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(bool reorderMode READ reorderMode WRITE setReorderMode NOTIFY changed)
public:
    explicit LiveFavoritesFeedModel(LiveFavoritesFeedDependencies deps, QObject* parent = nullptr);

    QString status() const;
    QVariantList channels() const { return m_channelValues; }
    QVariantList rows() const;
    bool reorderMode() const { return m_reorderMode; }
    void setReorderMode(bool on);

    // The list as shown outside reorder mode.
    const QList<Channel>& displayed() const { return m_displayed; }
    // The order being made; none outside reorder mode.
    const std::optional<QList<Channel>>& workingOrder() const { return m_working; }

    // A holder changed: read them again.
    Q_INVOKABLE void refresh();
    // Moves one row of the working order; out-of-range indexes do nothing.
    Q_INVOKABLE void move(int from, int to);
    Q_INVOKABLE void play(int index);
    Q_INVOKABLE void retry();
    // Pull to refresh: the favourites load again, the list stays meanwhile.
    Q_INVOKABLE void reload() { retry(); }

    // Sends the working order (nothing without one); a failure becomes the
    // snack bar while the feed exists. Awaitable for tests.
    QCoro::Task<void> saveOrder();

Q_SIGNALS:
    void changed();

private:
    void publish();
    void takeWorkingCopy();

    LiveFavoritesFeedDependencies m_deps;
    AsyncValue<FavoritesList> m_favorites;
    QList<Channel> m_displayed;
    std::optional<QList<Channel>> m_working;
    QVariantList m_channelValues;
    bool m_reorderMode = false;
};

}  // namespace tavix
