/*
 * Backs a sheet in which the user reorders, hides and shows the categories of one type. refresh()
 * reads the categories and hidden ids through the callbacks and builds a working order once; moves
 * change only that copy until a save sends it out. Hiding and showing are sent at once and leave
 * the copy alone, so their result appears when refresh() reads the hidden ids again. The object
 * can be destroyed while a task waits, so the tasks check a QPointer before they touch it again.
 */
#include "core/catalogue/manage_categories_model.h"

#include <QPointer>
#include <QVariantMap>
#include <algorithm>

#include "base/async/spawn.h"
#include "core/catalogue/manage_categories_texts.h"

namespace tavix {

ManageCategoriesModel::ManageCategoriesModel(ManageCategoriesDependencies deps, QString type, QObject* parent)
    : QObject(parent), m_deps(std::move(deps)), m_type(std::move(type)) {
    // With all data at hand the model is ready right after construction; otherwise a later
    // refresh() has to complete it.
    refresh();
}

QList<CategorySummary> ManageCategoriesModel::filterByType(const QList<CategorySummary>& categories,
                                                           const QString& type) {
    QList<CategorySummary> kept;
    for (const CategorySummary& category : categories) {
        if (category.type == type ||
            (type == QLatin1String("movie") && category.type == QLatin1String("m3u_group")))
            kept.append(category);
    }
    return kept;
}

QList<CategorySummary> ManageCategoriesModel::sortCategories(const QList<CategorySummary>& categories,
                                                             const QHash<QString, qint64>& byId,
                                                             const QHash<QString, qint64>& byName) {
    QList<std::pair<qint64, CategorySummary>> positioned;
    QList<CategorySummary> rest;
    for (const CategorySummary& category : categories) {
        // The id wins over the name. The fallback key joins name and type, as in "News|live", so
        // equal names of different types keep separate positions.
        if (const auto id = byId.constFind(category.id); id != byId.constEnd())
            positioned.append({*id, category});
        else if (const auto name = byName.constFind(category.name + QLatin1Char('|') + category.type);
                 name != byName.constEnd())
            positioned.append({*name, category});
        else
            rest.append(category);
    }
    std::stable_sort(positioned.begin(), positioned.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<CategorySummary> sorted;
    for (const auto& [position, category] : positioned)
        sorted.append(category);
    sorted.append(rest);
    return sorted;
}

void ManageCategoriesModel::refresh() {
    m_categories = m_deps.categories ? m_deps.categories() : AsyncValue<QList<CategorySummary>>();
    // Read anew on each call, even when the working list stays, so the hidden flags in rows()
    // follow the latest set.
    m_hidden = m_deps.hiddenLocalIds ? m_deps.hiddenLocalIds() : QSet<QString>();
    // The working list is built once: later changes of the categories or
    // the orders leave it alone until a reset.
    if (!m_working && m_categories.hasValue() && !m_categories.hasError()) {
        const auto byId = m_deps.orderById ? m_deps.orderById() : std::nullopt;
        const auto byName = m_deps.orderByName ? m_deps.orderByName() : std::nullopt;
        // Both maps must be at hand, though they may be empty. Sorting with only one would push
        // categories known to the other to the end, and that order would stick because the list is
        // built once.
        if (byId && byName)
            m_working = sortCategories(filterByType(m_categories.value(), m_type), *byId, *byName);
    }
    Q_EMIT changed();
}

QString ManageCategoriesModel::title() const {
    return manage_categories_texts::title(m_type);
}

QString ManageCategoriesModel::status() const {
    // An error wins even when a working list already exists.
    if (m_categories.hasError())
        return QStringLiteral("error");
    return m_working ? QStringLiteral("ready") : QStringLiteral("loading");
}

QString ManageCategoriesModel::errorText() const {
    if (!m_categories.hasError())
        return QString();
    return m_deps.describe ? m_deps.describe(m_categories.error()) : m_categories.errorText();
}

bool ManageCategoriesModel::isHidden(const CategorySummary& category) const {
    return m_hidden.contains(category.id);
}

QVariantList ManageCategoriesModel::rows() const {
    QVariantList list;
    if (!m_working)
        return list;
    for (const CategorySummary& category : *m_working) {
        list.append(QVariantMap{{QStringLiteral("id"), category.id},
                                {QStringLiteral("name"), category.name},
                                {QStringLiteral("sourceId"), category.sourceId},
                                {QStringLiteral("type"), category.type},
                                {QStringLiteral("hidden"), isHidden(category)}});
    }
    return list;
}

void ManageCategoriesModel::move(int from, int to) {
    if (!m_working || from < 0 || from >= m_working->size() || to < 0 || to >= m_working->size() ||
        from == to)
        return;
    // Taking the row out first makes `to` its final position in either direction: moving 0 to 2 in
    // A, B, C gives B, C, A.
    const CategorySummary moved = m_working->takeAt(from);
    m_working->insert(to, moved);
    m_dirty = true;
    Q_EMIT changed();
}

void ManageCategoriesModel::moveUp(int index) {
    if (index > 0)
        move(index, index - 1);
}

void ManageCategoriesModel::moveDown(int index) {
    if (m_working && index < m_working->size() - 1)
        move(index, index + 1);
}

void ManageCategoriesModel::retry() {
    if (m_deps.retryCategories)
        m_deps.retryCategories();
}

void ManageCategoriesModel::failed() {
    if (m_deps.showSnackBar)
        m_deps.showSnackBar(manage_categories_texts::somethingWentWrong());
}

QCoro::Task<void> ManageCategoriesModel::toggleNow(int index) {
    if (!m_working || index < 0 || index >= m_working->size())
        co_return;
    // Copied, because the list can be reordered or reset while the request runs.
    const CategorySummary category = m_working->at(index);
    const bool hidden = isHidden(category);
    QPointer<ManageCategoriesModel> self(this);
    try {
        if (hidden) {
            auto showing = m_deps.unhide(category.id, category.sourceId);
            co_await showing;
        } else {
            auto hiding = m_deps.hide(category.id, category.name, category.sourceId, category.type);
            co_await hiding;
        }
    } catch (...) {
        // Success needs no step here; a failure after the sheet is gone is dropped without a
        // message.
        if (self)
            self->failed();
    }
}

void ManageCategoriesModel::toggleVisibility(int index) {
    spawn(toggleNow(index), QStringLiteral("category visibility"));
}

QCoro::Task<void> ManageCategoriesModel::saveNow() {
    // A second save is ignored while one is running.
    if (!m_working || m_saving)
        co_return;
    QPointer<ManageCategoriesModel> self(this);
    m_saving = true;
    Q_EMIT changed();
    QList<CategoryOrderItem> order;
    // The items carry no position number; their place in the list is the order.
    for (const CategorySummary& category : *m_working)
        order.append(CategoryOrderItem{category.id, category.name, category.sourceId});
    // Carries the outcome past the catch, so success and failure share the check for a destroyed
    // model and the clearing of the saving flag.
    bool ok = false;
    try {
        auto saving = m_deps.saveOrder(m_type, order);
        co_await saving;
        ok = true;
    } catch (...) {
    }
    // No member may be touched once the model is gone, not even to clear the flag.
    if (!self)
        co_return;
    // A refused save keeps the sheet open with its unsaved order.
    m_saving = false;
    Q_EMIT changed();
    if (ok) {
        m_dirty = false;
        Q_EMIT saved();
    } else {
        failed();
    }
}

void ManageCategoriesModel::save() {
    spawn(saveNow(), QStringLiteral("category order save"));
}

QCoro::Task<void> ManageCategoriesModel::resetNow() {
    QPointer<ManageCategoriesModel> self(this);
    try {
        auto resetting = m_deps.resetOrder(m_type);
        co_await resetting;
    } catch (...) {
        // A failed reset leaves the working order and the dirty flag as they were.
        if (self)
            self->failed();
        co_return;
    }
    if (!self)
        co_return;
    // Must come before refresh(), which keeps an existing working list. Until the categories and
    // both order maps are at hand, the status falls back to "loading".
    m_working.reset();
    m_dirty = false;
    refresh();
}

void ManageCategoriesModel::reset() {
    spawn(resetNow(), QStringLiteral("category order reset"));
}

}  // namespace tavix
