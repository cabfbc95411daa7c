#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>

#include "base/state/async_value.h"
#include "core/catalogue/category_with_channels.h"

namespace tavix {

// What the category page reads and calls: the page holder of its key.
struct CategoryPageViewDependencies {
    std::function<AsyncValue<CategoryPage>()> state;
    std::function<void()> loadMore;
    // Invalidates the page holder: loading starts again from page 1.
    std::function<void()> reload;
    // Pushes a route.
    std::function<void(QString address)> push;
};

// The page of one category: a poster grid for films and series, a list for
// live channels, the next page asked for as the end comes into view.
class CategoryPageViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(bool isLive READ isLive CONSTANT)
    // "loading", "data" or "error".
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    // One ChannelValue per channel loaded so far, in page order.
    Q_PROPERTY(QVariantList channels READ channels NOTIFY changed)
    Q_PROPERTY(int total READ total NOTIFY changed)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed)
public:
    CategoryPageViewModel(CategoryPageViewDependencies deps, QString title, bool isLive,
                          QObject* parent = nullptr);

    // The holder changed: everything is read again.
    void refresh();

    QString title() const { return m_title; }
    bool isLive() const { return m_isLive; }
    QString status() const;
    QString errorText() const { return m_state.errorText(); }
    QVariantList channels() const { return m_channels; }
    int total() const;
    bool hasMore() const;

    // Asks for the next page when one exists.
    Q_INVOKABLE void loadMore();
    Q_INVOKABLE void retry();
    // Opens the channel at `index`: its detail route.
    Q_INVOKABLE void open(int index);

Q_SIGNALS:
    void changed();

private:
    CategoryPageViewDependencies m_deps;
    QString m_title;
    bool m_isLive;
    AsyncValue<CategoryPage> m_state;
    QVariantList m_channels;
};

}  // namespace tavix
