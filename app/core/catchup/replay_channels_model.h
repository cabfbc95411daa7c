#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

#include "base/state/async_value.h"
#include "core/catalogue/category_with_channels.h"

namespace tavix {

// What the Replay view reads and starts.
struct ReplayChannelsDependencies {
    // The live categories with their first channels.
    std::function<AsyncValue<QList<CategoryWithChannels>>()> catalogue;
    // The state of a category's live pages; none before its holder exists.
    std::function<std::optional<AsyncValue<CategoryPage>>(const QString& categoryId)> page;
    // Follow this category's pages from now on (its changes call refresh()).
    std::function<void(const QString& categoryId)> watchPage;
    // The category page holder's loadMore; it appends a page once even when
    // asked again while one loads.
    std::function<void(const QString& categoryId)> loadMore;
    // Reloads the live catalogue and the category's pages, without waiting.
    std::function<void(const QString& categoryId)> refresh;
    std::function<void()> retryCatalogue;
    std::function<void(const QString& categoryId)> retryPage;
    QString language = QStringLiteral("en");
};

// The Replay mode of the live tab: the live categories that list a channel
// the provider archives, one of them selected, and its archived channels
// page by page.
class ReplayChannelsModel : public QObject {
    Q_OBJECT
    // "loading", "error", "empty" or "ready" (the live catalogue).
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    // {id, name} per kept category, in catalogue order.
    Q_PROPERTY(QVariantList categories READ categories NOTIFY changed)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY changed)
    Q_PROPERTY(QString selectedName READ selectedName NOTIFY changed)
    // "ready", "empty" or "error" (the selected category's feed).
    Q_PROPERTY(QString feedStatus READ feedStatus NOTIFY changed)
    Q_PROPERTY(QString feedErrorText READ feedErrorText NOTIFY changed)
    // {channel (ChannelValue), title, logoUrl, accessibleName} per tile.
    Q_PROPERTY(QVariantList channels READ channels NOTIFY changed)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed)
public:
    static constexpr double kSwipeVelocity = 300.0;
    static constexpr double kLoadMoreDistance = 300.0;

    ReplayChannelsModel(ReplayChannelsDependencies deps, QObject* parent = nullptr);
    // Replaces what the model reads (for wiring that needs the model first).
    void setDependencies(ReplayChannelsDependencies deps);

    // Live + archive flag + panel stream id: playlist channels never qualify.
    static bool isCatchupCapable(const Channel& channel);
    static QList<Channel> catchupCapable(const QList<Channel>& channels);

    // A holder changed: read them again.
    Q_INVOKABLE void refresh();

    QString status() const;
    QString errorText() const { return m_catalogue.errorText(); }
    QVariantList categories() const;
    int selectedIndex() const;
    QString selectedName() const;
    QString feedStatus() const;
    QString feedErrorText() const;
    QVariantList channels() const;
    bool hasMore() const { return m_hasMore; }
    const QList<Channel>& feedChannels() const { return m_channels; }
    QString selectedId() const;

    Q_INVOKABLE void selectCategory(int index);
    Q_INVOKABLE void swipeEnded(double velocity);
    // A scroll ended this far from the end of the list: near the end, the
    // next page loads.
    Q_INVOKABLE void scrollEnded(double distanceToEnd);
    // The list does not fill its viewport: with more pages, the next loads,
    // since no scroll can end near a bottom that is already in view.
    Q_INVOKABLE void viewportUnfilled();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void retryFeed();
    Q_INVOKABLE void refreshFeed();

Q_SIGNALS:
    void changed();

private:
    void readFeed();
    void loadMoreIfPossible();
    // What the view shows, to tell a real change from a holder publishing
    // the same thing again (a reset list would lose its scroll position).
    QString shownState() const;
    static QVariantList tilesOf(const QList<Channel>& channels, const QString& language);

    ReplayChannelsDependencies m_deps;
    AsyncValue<QList<CategoryWithChannels>> m_catalogue;
    QList<CategoryWithChannels> m_kept;
    std::optional<QString> m_selectedId;
    QString m_watchedId;
    // The feed of the selected category.
    QList<Channel> m_channels;
    bool m_hasMore = false;
    bool m_canLoadMore = false;
    std::optional<QString> m_feedError;
    QString m_shown;
    QVariantList m_tiles;
};

}  // namespace tavix
