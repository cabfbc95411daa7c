/*
 * Connects the category management model to the state container. Reads, edits and messages become
 * callbacks that look up their holder at each call, so no state is kept here, and a change in any
 * of the four listened holders calls the model's refresh. The callbacks keep a plain pointer to
 * the container, which has to outlive the model.
 */
#include "providers/manage_categories_view_models.h"

#include <QPointer>
#include <vector>

#include "core/api/humanize_error.h"
#include "core/shell/snack_bar_service.h"
#include "providers/category_order_providers.h"
#include "providers/hidden_category_providers.h"
#include "providers/shell_providers.h"

namespace tavix {

namespace {

// Loading is tested first because a reloading holder may still carry its earlier map, which
// valueOrNull would hand out.
std::optional<QHash<QString, qint64>> settledValue(const AsyncValue<QHash<QString, qint64>>& order) {
    if (order.isLoading())
        return std::nullopt;
    return order.valueOrNull();
}

}  // namespace

ManageCategoriesModel* makeManageCategoriesModel(ProviderContainer& container, const QString& type,
                                                 QObject* parent) {
    ProviderContainer* scope = &container;
    auto subscriptions = std::make_shared<std::vector<ProviderSubscription>>();

    ManageCategoriesDependencies deps;
    // The subscriptions are captured but not used by this callback: the capture keeps them alive
    // for as long as the model keeps its dependencies.
    deps.categories = [scope, subscriptions] { return scope->read(allCategoriesProvider); };
    // An order still reloading counts as none: after a reset the list is
    // sorted by the orders as they stand then, not by the ones reset.
    deps.orderById = [scope] { return settledValue(scope->read(categoryOrderMapProvider)); };
    deps.orderByName = [scope] { return settledValue(scope->read(categoryOrderByNameProvider)); };
    // Until the hidden ids have a value, an empty set stands in for them.
    deps.hiddenLocalIds = [scope] {
        return scope->read(hiddenCategoryLocalIdsProvider).valueOrNull().value_or(QSet<QString>());
    };
    deps.saveOrder = [scope](QString contentType, QList<CategoryOrderItem> order) -> QCoro::Task<void> {
        const auto actions = scope->read(categoryOrderActionsProvider);
        auto saving = actions->saveOrder(contentType, order);
        co_await saving;
    };
    deps.resetOrder = [scope](QString contentType) -> QCoro::Task<void> {
        const auto actions = scope->read(categoryOrderActionsProvider);
        auto resetting = actions->resetOrder(contentType);
        co_await resetting;
    };
    deps.hide = [scope](QString localId, QString name, QString sourceId,
                        QString contentType) -> QCoro::Task<void> {
        const auto actions = scope->read(hiddenCategoryActionsProvider);
        auto hiding = actions->hideByLocal(localId, name, sourceId, contentType);
        co_await hiding;
    };
    deps.unhide = [scope](QString localId, QString sourceId) -> QCoro::Task<void> {
        const auto actions = scope->read(hiddenCategoryActionsProvider);
        auto showing = actions->unhideByLocal(localId, sourceId);
        co_await showing;
    };
    // The retry only invalidates; the new result reaches the model through the listener set up
    // below.
    deps.retryCategories = [scope] { scope->invalidate(allCategoriesProvider); };
    deps.describe = [](std::exception_ptr error) { return humanizeError(error); };
    deps.showSnackBar = [scope](QString text) { scope->read(snackBarServiceProvider)->show(text); };

    auto* model = new ManageCategoriesModel(std::move(deps), type, parent);
    // A holder may report a change after the model is deleted; the guarded pointer is null by then
    // and the call does nothing.
    QPointer<ManageCategoriesModel> guard(model);
    const auto changed = [guard] {
        if (guard)
            guard->refresh();
    };
    // Pointers to the common base let holders of different value types share one loop. The vector
    // is the one captured above, so filling it after the model is built still works.
    for (const ProviderBase* holder : std::initializer_list<const ProviderBase*>{
             &allCategoriesProvider, &categoryOrderMapProvider, &categoryOrderByNameProvider,
             &hiddenCategoryLocalIdsProvider})
        subscriptions->push_back(container.listen(*holder, changed));
    // Comes after the listeners are in place, so a change made before they existed is picked up as
    // well.
    model->refresh();
    return model;
}

}  // namespace tavix
