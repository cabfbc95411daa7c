/*
 * Wires a screen model to the actor profile provider: the model reads and reloads through
 * callbacks, and provider changes call its refresh().
 */
#include "providers/actor_profile_view_models.h"

#include <memory>

#include "providers/title_extras_providers.h"

namespace tavix {

ActorProfileScreenModel* makeActorProfileScreenModel(ProviderContainer& container, qint64 personId,
                                                     const QString& language,
                                                     std::function<void(QString address)> push,
                                                     QObject* parent) {
    // Captured as a raw pointer by the callbacks, so the container must outlive the model.
    ProviderContainer* scope = &container;
    const auto* holder = &actorProfileProvider(ActorProfileParams{personId, language});
    ActorProfileScreenInputs inputs;
    inputs.profile = [scope, holder] { return scope->read(*holder); };
    inputs.reload = [scope, holder] { scope->invalidate(*holder); };
    inputs.push = std::move(push);
    auto* model = new ActorProfileScreenModel(std::move(inputs), parent);
    auto subscription =
        std::make_shared<ProviderSubscription>(scope->listen(*holder, [model] { model->refresh(); }));
    // Ties the subscription to the model's life; without the reset, a later change could call
    // refresh() on a destroyed model.
    QObject::connect(model, &QObject::destroyed, model, [subscription]() mutable { subscription.reset(); });
    model->refresh();
    return model;
}

}  // namespace tavix
