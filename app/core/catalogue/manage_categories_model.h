#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/state/async_value.h"
#include "core/catalogue/category_order_entry.h"
#include "core/catalogue/hidden_category_info.h"

namespace tavix {

// What the category management sheet reads and writes.
struct ManageCategoriesDependencies {
    std::function<AsyncValue<QList<CategorySummary>>()> categories;
    // The stored positions at hand (none until their holder has a value).
    std::function<std::optional<QHash<QString, qint64>>()> orderById;
    std::function<std::optional<QHash<QString, qint64>>()> orderByName;
    // The hidden local category ids at hand, also while they reload.
    std::function<QSet<QString>()> hiddenLocalIds;
    std::function<QCoro::Task<void>(QString type, QList<CategoryOrderItem> order)> saveOrder;
    std::function<QCoro::Task<void>(QString type)> resetOrder;
    std::function<QCoro::Task<void>(QString localId, QString name, QString sourceId, QString type)> hide;
    std::function<QCoro::Task<void>(QString localId, QString sourceId)> unhide;
    std::function<void()> retryCategories;
    // The user text of a failure to load the categories.
    std::function<QString(std::exception_ptr)> describe;
    std::function<void(QString text)> showSnackBar;
};

// The category management sheet of one content type: the working order of
// the type's categories, moves, hide and show, save and reset.
class ManageCategoriesModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString type READ type CONSTANT)
    // "Manage Movies Categories" in the UI language.
    Q_PROPERTY(QString title READ title CONSTANT)
    // "loading", "error" or "ready".
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    // {id, name, sourceId, type, hidden} per category in the working order.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(bool dirty READ dirty NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
public:
    ManageCategoriesModel(ManageCategoriesDependencies deps, QString type, QObject* parent = nullptr);

    // "movie" also takes playlist groups; other types only their own.
    static QList<CategorySummary> filterByType(const QList<CategorySummary>& categories, const QString& type);
    // Positioned categories first by position (ties keep their order), then
    // the others in the order given.
    static QList<CategorySummary> sortCategories(const QList<CategorySummary>& categories,
                                                 const QHash<QString, qint64>& byId,
                                                 const QHash<QString, qint64>& byName);

    Q_INVOKABLE void refresh();

    QString type() const { return m_type; }
    QString title() const;
    QString status() const;
    QString errorText() const;
    QVariantList rows() const;
    bool dirty() const { return m_dirty; }
    bool saving() const { return m_saving; }
    const std::optional<QList<CategorySummary>>& working() const { return m_working; }

    // Dropping a dragged row: it leaves `from` and ends up at `to`.
    Q_INVOKABLE void move(int from, int to);
    Q_INVOKABLE void moveUp(int index);
    Q_INVOKABLE void moveDown(int index);
    Q_INVOKABLE void toggleVisibility(int index);
    Q_INVOKABLE void retry();
    // Saves the working order; `saved()` on success.
    Q_INVOKABLE void save();
    // After the reset dialog said yes.
    Q_INVOKABLE void reset();

    QCoro::Task<void> saveNow();
    QCoro::Task<void> resetNow();
    QCoro::Task<void> toggleNow(int index);

Q_SIGNALS:
    void changed();
    // The order is stored: the sheet closes.
    void saved();

private:
    bool isHidden(const CategorySummary& category) const;
    void failed();

    ManageCategoriesDependencies m_deps;
    QString m_type;
    AsyncValue<QList<CategorySummary>> m_categories;
    std::optional<QList<CategorySummary>> m_working;
    QSet<QString> m_hidden;
    bool m_dirty = false;
    bool m_saving = false;
};

}  // namespace tavix
