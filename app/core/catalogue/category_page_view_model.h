#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>

#include "base/state/async_value.h"
#include "core/catalogue/category_with_channels.h"
#include "core/catalogue/deferred_page_request.h"
#include "core/catalogue/grid_rules.h"
#include "core/catalogue/paged_channel_model.h"

namespace tavix {

// What the category page reads and calls: the page holder of its key.
struct CategoryPageViewDependencies {
    std::function<AsyncValue<CategoryPage>()> state;
    std::function<void()> loadMore;
    // Invalidates the page holder: loading starts again from page 1.
    std::function<void()> reload;
    // Pushes a route.
    std::function<void(QString address)> push;
    // Starts a live channel with the channels to zap through, its title in
    // the display language and the live category (none for a grid's card).
    std::function<void(Channel channel, QList<Channel> zappingList, QString title,
                       std::optional<QString> category)>
        openLive;
    // The category id (the live category of a live list's channels).
    QString categoryId;
    QString language = QStringLiteral("en");
};

// The page of one category: a poster grid for films and series, a list for
// live channels, the next page asked for as the end comes into view.
class CategoryPageViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(bool isLive READ isLive CONSTANT)
    Q_PROPERTY(QString categoryId READ categoryId CONSTANT)
    // "loading", "data" or "error".
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    // One ChannelValue per channel loaded so far, in the sort order.
    Q_PROPERTY(QVariantList channels READ channels NOTIFY changed)
    // The same channels as a list model: a page added at the end adds rows
    // to the grid instead of giving it a new list.
    Q_PROPERTY(tavix::PagedChannelModel* titles READ titles CONSTANT)
    // 0 name (the page's order), 1 rating, 2 year; starts at name.
    Q_PROPERTY(int sortMode READ sortMode WRITE setSortMode NOTIFY changed)
    Q_PROPERTY(int total READ total NOTIFY changed)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed)
public:
    CategoryPageViewModel(CategoryPageViewDependencies deps, QString title, bool isLive,
                          QObject* parent = nullptr);

    // The holder changed: everything is read again.
    void refresh();

    QString title() const { return m_title; }
    bool isLive() const { return m_isLive; }
    QString categoryId() const { return m_deps.categoryId; }
    QString status() const;
    QString errorText() const { return m_state.errorText(); }
    QVariantList channels() const { return m_channels; }
    PagedChannelModel* titles() const { return m_titles; }
    int sortMode() const { return int(m_sortMode); }
    void setSortMode(int mode);
    int total() const;
    bool hasMore() const;

    // Asks for the next page when one exists.
    Q_INVOKABLE void loadMore();
    Q_INVOKABLE void retry();
    // Opens the channel at `index` of the shown order: a live channel plays
    // with the page's live channels (page order), anything else opens its
    // detail route.
    Q_INVOKABLE void open(int index);
    // Whether the card at `index` ends its grid line.
    Q_INVOKABLE bool isRowEnd(int index, int columns) const;
    // A scroll movement ended with this geometry: more is asked for near the end.
    Q_INVOKABLE void scrollEnded(double contentHeight, double viewHeight, double offset);

Q_SIGNALS:
    void changed();

private:
    CategoryPageViewDependencies m_deps;
    QString m_title;
    bool m_isLive;
    void resort();

    AsyncValue<CategoryPage> m_state;
    CategorySortMode m_sortMode = CategorySortMode::name;
    // The sorted list and what it was made from: reused until either changes.
    QList<Channel> m_sortedFrom;
    CategorySortMode m_sortedMode = CategorySortMode::name;
    QList<Channel> m_sorted;
    QVariantList m_channels;
    PagedChannelModel* m_titles = new PagedChannelModel(this);
    DeferredPageRequest m_nextPage{this};
};

}  // namespace tavix
