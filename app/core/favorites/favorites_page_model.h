#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

#include "models/channel.h"

namespace tavix {

// How the favourites grid orders its titles.
enum class FavoritesSortMode { Name, Rating, Year };

// A copy of `channels` in the mode's order: Name keeps the given order,
// Rating puts the highest first and Year the latest first, a missing value
// counting as 0.
QList<Channel> sortFavorites(const QList<Channel>& channels, FavoritesSortMode mode);

// Whether Right stays on the card at `index` of a grid of `count` cards in
// `columns` columns: the last card, or the last of its row.
bool favoritesGridKeepsRight(int index, int count, int columns);

// The favourites page: exactly the channels it was opened with, watching
// nothing. The body is "empty" without channels, "live" when every one is a
// live channel, else "grid" in the chosen order (sorted once per mode).
class FavoritesPageModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString body READ body CONSTANT)
    Q_PROPERTY(QString countText READ countText CONSTANT)
    Q_PROPERTY(int sortMode READ sortModeIndex NOTIFY sortChanged)
    Q_PROPERTY(QStringList sortLabels READ sortLabels CONSTANT)
    // ChannelValues in the order shown.
    Q_PROPERTY(QVariantList channels READ channelsForView NOTIFY sortChanged)
public:
    struct Dependencies {
        std::function<void(QString address)> push;
        // The channel, the channels to zap among, the title.
        std::function<void(Channel, QList<Channel>, QString)> openLive;
    };

    FavoritesPageModel(Dependencies deps, QString title, QList<Channel> channels, QString language,
                       QObject* parent = nullptr);

    QString title() const { return m_title; }
    QString body() const;
    QString countText() const;
    int sortModeIndex() const { return static_cast<int>(m_mode); }
    QStringList sortLabels() const;
    QVariantList channelsForView() const;
    const QList<Channel>& shown() const;
    // How many sorts ran (the cache spares the others).
    int sortCount() const { return m_sortCount; }

    Q_INVOKABLE void setSortMode(int mode);
    // A card or tile of the body, by its place in the order shown.
    Q_INVOKABLE void tap(int index);
    Q_INVOKABLE bool keepsRight(int index, int columns) const;

Q_SIGNALS:
    void sortChanged();

private:
    Dependencies m_deps;
    QString m_title;
    QList<Channel> m_channels;
    QString m_language;
    FavoritesSortMode m_mode = FavoritesSortMode::Name;
    // The sorted copy and the mode it was made for.
    mutable std::optional<FavoritesSortMode> m_cachedMode;
    mutable QList<Channel> m_cached;
    mutable int m_sortCount = 0;
};

}  // namespace tavix
