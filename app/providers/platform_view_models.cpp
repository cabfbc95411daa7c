/*
 * Builds the platform strip model and the management sheet model from the provider container. A
 * model gets callbacks that read the container when called, then subscriptions that call its
 * refresh(), then one first refresh(). The container is captured as a raw pointer, so it has to
 * outlive the models. The subscriptions are closed when the model is destroyed, and the refresh
 * callbacks check a QPointer to it first.
 */
#include "providers/platform_view_models.h"

#include <QPointer>
#include <memory>
#include <vector>

#include "base/async/spawn.h"
#include "providers/core_providers.h"
#include "providers/platform_providers.h"

namespace tavix {

namespace {

// The subscriptions live as long as the model.
void keepPlatformSubscriptions(QObject* model, std::vector<ProviderSubscription> subscriptions) {
    // The slot below is a const lambda, yet it must close the subscriptions. Holding the vector
    // through a shared pointer allows that, and the vector is freed together with the connection.
    auto kept = std::make_shared<std::vector<ProviderSubscription>>(std::move(subscriptions));
    QObject::connect(model, &QObject::destroyed, model, [kept] {
        for (ProviderSubscription& subscription : *kept)
            subscription.close();
    });
}

QString imageBaseOf(ProviderContainer& container) {
    return container.read(appConfigProvider).tmdbImageUrl;
}

}  // namespace

PlatformCardsModel* makePlatformCardsModel(ProviderContainer& container, const QString& type,
                                           const QString& language, QObject* parent) {
    ProviderContainer* c = &container;
    const QString country = platformCountryFor(language);
    // Only the address is kept, and deps.platforms reads through it later. The provider returned
    // for this key must therefore stay in place for as long as the model can ask for its
    // platforms.
    const auto* list = &platformProvidersProvider(PlatformListKey{type, country});
    PlatformCardsDependencies deps;
    deps.platforms = [c, list] { return c->read(*list); };
    deps.preferences = [c] { return c->read(platformPreferencesProvider); };
    deps.imageBase = imageBaseOf(container);
    auto* model = new PlatformCardsModel(std::move(deps), type, country, parent);
    // A "live" strip leaves here with no subscription and no first refresh(), so nothing in this
    // function makes it read the platform list.
    if (type == QLatin1String("live"))
        return model;
    QPointer<PlatformCardsModel> guard(model);
    const auto refresh = [guard] {
        if (guard)
            guard->refresh();
    };
    std::vector<ProviderSubscription> subscriptions;
    // Both subscriptions exist before the first refresh(), so a change that comes after that
    // refresh has read its data still leads to another one.
    subscriptions.push_back(container.listen(*list, refresh));
    subscriptions.push_back(container.listen(platformPreferencesProvider, refresh));
    keepPlatformSubscriptions(model, std::move(subscriptions));
    model->refresh();
    return model;
}

PlatformManageModel* makePlatformManageModel(ProviderContainer& container, const QString& type,
                                             const QString& language, QObject* parent) {
    ProviderContainer* c = &container;
    // Read once, by value. An error is tested first and gives the sheet an empty list; a list that
    // has no value yet gives an empty one too.
    const AsyncValue<QList<PlatformProvider>> list =
        container.read(platformProvidersProvider(PlatformListKey{type, platformCountryFor(language)}));
    PlatformManageDependencies deps;
    deps.preferences = [c] { return c->read(platformPreferencesProvider); };
    // The change runs on its own after the callback has returned. The sheet sees the outcome
    // through the preferences subscription below, which calls refresh(), and the same holds for
    // reorder and reset.
    deps.toggle = [c](qint64 id) {
        spawn(c->notifier(platformPreferencesProvider).toggle(id), QStringLiteral("platform toggle"));
    };
    deps.reorder = [c](QList<qint64> ids, int oldIndex, int newIndex) {
        spawn(c->notifier(platformPreferencesProvider).reorder(std::move(ids), oldIndex, newIndex),
              QStringLiteral("platform reorder"));
    };
    deps.reset = [c] {
        spawn(c->notifier(platformPreferencesProvider).reset(), QStringLiteral("platform reset"));
    };
    deps.imageBase = imageBaseOf(container);
    // The list as it stands when the sheet opens; it is not followed.
    auto* model = new PlatformManageModel(
        std::move(deps),
        list.hasError() ? QList<PlatformProvider>() : list.valueOrNull().value_or(QList<PlatformProvider>()),
        parent);
    QPointer<PlatformManageModel> guard(model);
    std::vector<ProviderSubscription> subscriptions;
    subscriptions.push_back(container.listen(platformPreferencesProvider, [guard] {
        if (guard)
            guard->refresh();
    }));
    keepPlatformSubscriptions(model, std::move(subscriptions));
    model->refresh();
    return model;
}

}  // namespace tavix
