/*
 * Builds the lists row's model and keeps its subscriptions in step with the lists it shows. The
 * model passes the shown ids to followPreviews, which closes and opens preview subscriptions to
 * match, and a change in the lists or in a followed preview calls the model's refresh. The
 * subscriptions sit in a struct shared by the callbacks.
 */
#include "providers/my_lists_view_models.h"

#include <QHash>
#include <QPointer>
#include <memory>

#include "providers/custom_list_providers.h"

namespace tavix {

namespace {

// What the row listens to: the lists, and the preview of each shown list.
struct MyListsFollowing {
    ProviderSubscription lists;
    // Keyed by list id, with at most one subscription for each list.
    QHash<QString, std::shared_ptr<ProviderSubscription>> previews;
};

}  // namespace

MyListsViewModel* makeMyListsViewModel(ProviderContainer& container,
                                       std::function<void(QString address)> push, QObject* parent) {
    ProviderContainer* scope = &container;
    auto following = std::make_shared<MyListsFollowing>();
    // Filled once the model exists; the first refresh runs in its constructor.
    auto target = std::make_shared<QPointer<MyListsViewModel>>();
    // Does nothing before the model is stored in the target or after it is deleted.
    const auto refreshTarget = [target] {
        if (*target)
            (*target)->refresh();
    };

    MyListsViewDependencies deps;
    deps.lists = [scope] { return scope->read(customListsProvider); };
    deps.preview = [scope](const QString& listId) { return scope->read(listPreviewUrlProvider(listId)); };
    deps.followPreviews = [scope, following, refreshTarget](const QStringList& listIds) {
        // With A and B followed and B and C asked for, this loop closes A and keeps B, and the
        // next one opens C. The iterator steps forward only on kept entries, since erase already
        // returns the next one.
        for (auto it = following->previews.begin(); it != following->previews.end();) {
            if (listIds.contains(it.key())) {
                ++it;
            } else {
                it.value()->close();
                it = following->previews.erase(it);
            }
        }
        for (const QString& id : listIds) {
            if (!following->previews.contains(id))
                following->previews.insert(id, std::make_shared<ProviderSubscription>(
                                                   scope->listen(listPreviewUrlProvider(id), refreshTarget)));
        }
    };
    deps.reload = [scope] { scope->invalidate(customListsProvider); };
    deps.push = std::move(push);

    auto* model = new MyListsViewModel(std::move(deps), parent);
    *target = model;
    following->lists = container.listen(customListsProvider, refreshTarget);
    // QObject emits destroyed after the model's own members are gone, so the handler holds its own
    // reference to the struct and closes what is left in it.
    QObject::connect(model, &QObject::destroyed, model, [following] {
        following->lists.close();
        for (const auto& subscription : std::as_const(following->previews))
            subscription->close();
        following->previews.clear();
    });
    // The lists may have changed between the first read and the listening.
    model->refresh();
    return model;
}

}  // namespace tavix
