#include "providers/catalogue_view_models.h"

#include <QPointer>
#include <memory>

#include "base/async/spawn.h"
#include "core/catalogue/category_page_fetch.h"
#include "providers/catalogue_providers.h"
#include "providers/category_page_providers.h"
#include "providers/live_merge_providers.h"

namespace tavix {

namespace {

void keepCatalogueSubscription(QObject* owner, ProviderSubscription subscription) {
    auto held = std::make_shared<ProviderSubscription>(std::move(subscription));
    QObject::connect(owner, &QObject::destroyed, owner, [held] { held->close(); });
}

template <typename P>
CategoryPageViewDependencies pageDependencies(ProviderContainer* container, const P* holder, RoutePush push) {
    CategoryPageViewDependencies deps;
    deps.state = [container, holder] { return container->read(*holder); };
    deps.loadMore = [container, holder] {
        spawn(container->notifier(*holder).loadMore(), QStringLiteral("category page"));
    };
    deps.reload = [container, holder] { container->invalidate(*holder); };
    deps.push = [push](QString address) { push(std::move(address), QVariant()); };
    return deps;
}

const Provider<QList<CategoryWithChannels>>& catalogueHolderOf(const QString& type) {
    if (type == QLatin1String("live"))
        return mergedLiveCatalogueProvider;
    if (type == QLatin1String("series"))
        return seriesCatalogueProvider;
    return moviesCatalogueProvider;
}

}  // namespace

CategoryPageViewModel* makeCategoryPageViewModel(ProviderContainer& container, const QVariantMap& arguments,
                                                 RoutePush push, QObject* parent) {
    ProviderContainer* scope = &container;
    const QString title = arguments.value(QStringLiteral("name")).toString();
    const QVariant typeArgument = arguments.value(QStringLiteral("type"));
    const std::optional<QString> type =
        typeArgument.isValid() ? std::optional<QString>(typeArgument.toString()) : std::nullopt;
    const QStringList members = mergedLivePageIds(arguments.value(QStringLiteral("memberIds")).toString());

    const ProviderBase* holder = nullptr;
    CategoryPageViewDependencies deps;
    if (members.size() >= 2) {
        const auto* merged = &mergedLiveCategoryPageProvider(mergedLivePageKey(members));
        deps = pageDependencies(scope, merged, std::move(push));
        holder = merged;
    } else {
        const auto* plain = &categoryPageProvider(
            CategoryPageKey{arguments.value(QStringLiteral("categoryId")).toString(), type});
        deps = pageDependencies(scope, plain, std::move(push));
        holder = plain;
    }
    auto* model = new CategoryPageViewModel(std::move(deps), title,
                                            type == QLatin1String("live") || members.size() >= 2, parent);
    QPointer<CategoryPageViewModel> guard(model);
    keepCatalogueSubscription(model, container.listen(*holder, [guard] {
        if (guard)
            guard->refresh();
    }));
    model->refresh();
    return model;
}

CatalogueListViewModel* makeCatalogueListViewModel(ProviderContainer& container, const QString& type,
                                                   RoutePush push, QObject* parent) {
    ProviderContainer* scope = &container;
    const auto* holder = &catalogueHolderOf(type);
    const QString batchType = type == QLatin1String("live") ? QStringLiteral("live") : type;
    CatalogueListViewDependencies deps;
    deps.state = [scope, holder] { return scope->read(*holder); };
    deps.grow = [scope, batchType] { scope->notifier(categoryBatchLimitProvider(batchType)).grow(); };
    deps.reload = [scope, holder] { scope->invalidate(*holder); };
    deps.push = std::move(push);
    auto* model = new CatalogueListViewModel(std::move(deps), type, parent);
    QPointer<CatalogueListViewModel> guard(model);
    keepCatalogueSubscription(model, container.listen(*holder, [guard] {
        if (guard)
            guard->refresh();
    }));
    model->refresh();
    return model;
}

}  // namespace tavix
