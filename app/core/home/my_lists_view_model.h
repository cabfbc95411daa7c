#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

#include "base/state/async_value.h"
#include "models/custom_list.h"

namespace tavix {

// What the my-lists row reads and calls.
struct MyListsViewDependencies {
    std::function<AsyncValue<QList<CustomList>>()> lists;
    // The picture that stands for one list.
    std::function<AsyncValue<std::optional<QString>>(const QString& listId)> preview;
    // Follows the previews of exactly these lists from now on, so a change of
    // one of them refreshes the row.
    std::function<void(const QStringList& listIds)> followPreviews;
    std::function<void()> reload;
    std::function<void(QString address)> push;
};

// The user's lists as the home row shows them: one entry per list in the
// backend's order, each with the preview picture that stands for it.
class MyListsViewModel : public QObject {
    Q_OBJECT
    // "loading", "data" or "error".
    Q_PROPERTY(QString status READ status NOTIFY changed)
    // One map per list: id, name, itemCount, previewUrl ("" while there is
    // none, while it loads and when it failed).
    Q_PROPERTY(QVariantList lists READ lists NOTIFY changed)
    Q_PROPERTY(bool hasLists READ hasLists NOTIFY changed)
public:
    explicit MyListsViewModel(MyListsViewDependencies deps, QObject* parent = nullptr);

    void refresh();

    QString status() const;
    QVariantList lists() const { return m_lists; }
    bool hasLists() const { return !m_lists.isEmpty(); }

    // "/lists/" + the id, percent-encoded.
    Q_INVOKABLE void openList(const QString& listId);
    // "/lists"
    Q_INVOKABLE void seeAll();
    Q_INVOKABLE void retry();

    static QString listAddress(const QString& listId);

Q_SIGNALS:
    void changed();

private:
    MyListsViewDependencies m_deps;
    AsyncValue<QList<CustomList>> m_state;
    QStringList m_followed;
    QVariantList m_lists;
};

}  // namespace tavix
