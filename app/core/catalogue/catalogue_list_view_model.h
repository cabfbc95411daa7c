#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>

#include "base/state/async_value.h"
#include "core/catalogue/category_with_channels.h"

namespace tavix {

// What the category list of one type reads and calls.
struct CatalogueListViewDependencies {
    std::function<AsyncValue<QList<CategoryWithChannels>>()> state;
    // Loads more categories per source (the end of the list came into view).
    std::function<void()> grow;
    std::function<void()> reload;
    std::function<void(QString address, QVariant extra)> push;
    // A live channel starts playing with its row's live channels to zap
    // through; `category` is the row's own category (none for a merged one),
    // whose copies the quality choice keeps to.
    std::function<void(Channel channel, QList<Channel> zappingList, QString title,
                       std::optional<QString> category)>
        openLive;
    // The language of the titles handed to the player.
    QString language;
};

// The categories of one type as titled rows of cards, each with "See All"
// to its category page.
class CatalogueListViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString type READ type CONSTANT)
    // "loading", "data" or "error".
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    // One map per category: id, name, channelCount, channels (ChannelValues),
    // liveCategoryId (the id of a plain category, "" for a merged one).
    Q_PROPERTY(QVariantList categories READ categories NOTIFY changed)
public:
    CatalogueListViewModel(CatalogueListViewDependencies deps, QString type, QObject* parent = nullptr);

    void refresh();

    QString type() const { return m_type; }
    QString status() const;
    QString errorText() const { return m_state.errorText(); }
    QVariantList categories() const { return m_categories; }

    Q_INVOKABLE void grow();
    Q_INVOKABLE void retry();
    // The category page of the category at `index`; a merged live category
    // passes its member ids along.
    Q_INVOKABLE void seeAll(int index);
    Q_INVOKABLE void open(int categoryIndex, int channelIndex);

    // The route address and extra of a category's page.
    static QString categoryAddress(const CategoryWithChannels& category);
    static QVariantMap categoryExtra(const CategoryWithChannels& category);

Q_SIGNALS:
    void changed();

private:
    CatalogueListViewDependencies m_deps;
    QString m_type;
    AsyncValue<QList<CategoryWithChannels>> m_state;
    QVariantList m_categories;
};

}  // namespace tavix
