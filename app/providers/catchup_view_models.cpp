/*
 * Builds the models of the replay sheet and of the replay view. The sheet follows two levels of
 * state: the current profile decides which programmes member it listens to, and that member
 * supplies the content. The replay view listens to the live catalogue and to one category page at
 * a time. In both, shared helper objects own the subscriptions, and callbacks reach the model
 * through a guarded pointer.
 */
#include "providers/catchup_view_models.h"

#include <QLocale>
#include <QPointer>

#include "base/async/spawn.h"
#include "providers/catalogue_providers.h"
#include "providers/catchup_providers.h"
#include "providers/category_page_providers.h"
#include "providers/profile_providers.h"

namespace tavix {

namespace {

// The member the sheet reads: the channel under the profile at hand.
struct CatchupSheetBinding {
    ProviderContainer* container = nullptr;
    QString channelId;
    // Empty while no profile is usable; state() then reports loading, or the profile's error.
    std::optional<QString> profileId;
    ProviderSubscription profile;
    ProviderSubscription programmes;

    // Moves the programmes subscription to the current profile. An update that keeps the same id
    // returns early and leaves the subscription alone; a switch from one id to another replaces
    // it. A profile in error counts as having no id, even if it still carries an old value, and
    // drops the subscription.
    void follow(const std::function<void()>& changed) {
        const AsyncValue<Profile> current = container->read(currentProfileProvider);
        std::optional<QString> id;
        if (current.hasValue() && !current.hasError())
            id = current.value().id();
        if (id == profileId && (programmes.isActive() || !id))
            return;
        profileId = id;
        programmes = id ? container->listen(catchupProgramsProvider({*id, channelId}), changed)
                        : ProviderSubscription();
    }

    // The profile's error comes first, since without a profile no programmes can be chosen. A
    // profile not yet known shows as loading, not as an empty list.
    AsyncValue<CatchupProgramsResult> state() const {
        const AsyncValue<Profile> current = container->read(currentProfileProvider);
        if (current.hasError())
            return AsyncValue<CatchupProgramsResult>::error(current.error(), current.errorText());
        if (!profileId)
            return AsyncValue<CatchupProgramsResult>::loading();
        return container->read(catchupProgramsProvider({*profileId, channelId}));
    }
};

}  // namespace

CatchupProgramsSheetModel* makeCatchupProgramsSheetModel(
    ProviderContainer& container, Channel channel, const QString& language,
    std::function<void(QString address, QVariant extra)> push, QObject* parent) {
    auto binding = std::make_shared<CatchupSheetBinding>();
    binding->container = &container;
    // Copied now because the channel itself is moved into the model below.
    binding->channelId = channel.id();

    CatchupSheetDependencies deps;
    deps.state = [binding] { return binding->state(); };
    // Holds the binding weakly, as the state callback already keeps it alive. Without a profile
    // there is no member to invalidate, so a retry does nothing.
    deps.retry = [weak = std::weak_ptr<CatchupSheetBinding>(binding)] {
        const auto alive = weak.lock();
        if (alive && alive->profileId)
            alive->container->invalidate(catchupProgramsProvider({*alive->profileId, alive->channelId}));
    };
    deps.push = std::move(push);
    deps.locale = QLocale(language);
    deps.language = language;
    auto* model = new CatchupProgramsSheetModel(std::move(deps), std::move(channel), parent);

    // The subscriptions live in the binding, which the model's dependencies
    // keep: they end with the model.
    QPointer<CatchupProgramsSheetModel> guard(model);
    const std::function<void()> changed = [guard] {
        if (guard)
            guard->refresh();
    };
    // The binding owns the profile subscription, so a strong pointer inside that subscription's
    // callback would form a cycle and neither would ever be freed.
    std::weak_ptr<CatchupSheetBinding> weak = binding;
    binding->profile = container.listen(currentProfileProvider, [weak, changed] {
        if (const auto alive = weak.lock())
            alive->follow(changed);
        // Runs after follow, so the refresh already reads the member of the new profile.
        changed();
    });
    // The profile may have been loaded before the sheet opened, so the binding is set up once by
    // hand instead of waiting for a change.
    binding->follow(changed);
    model->refresh();
    return model;
}

namespace {

// The type is part of the key, so this is the same member that a plain category page of type
// "live" uses for this id, and pages loaded by one serve the other.
const NotifierProvider<CategoryPageNotifier>& replayPage(const QString& categoryId) {
    return categoryPageProvider(CategoryPageKey{categoryId, QStringLiteral("live")});
}

// There is a single slot for the page, so watching another category replaces the subscription to
// the previous one.
struct ReplayWiring {
    ProviderSubscription catalogue;
    ProviderSubscription page;
};

}  // namespace

ReplayChannelsModel* makeReplayChannelsModel(ProviderContainer& container, const QString& language,
                                             QObject* parent) {
    ProviderContainer* scope = &container;
    auto wiring = std::make_shared<ReplayWiring>();
    auto owner = std::make_shared<QPointer<ReplayChannelsModel>>();
    const std::function<void()> changed = [owner] {
        if (*owner)
            (*owner)->refresh();
    };

    ReplayChannelsDependencies deps;
    deps.language = language;
    deps.catalogue = [scope, wiring] { return scope->read(liveCatalogueProvider); };
    // Checks for the holder before reading it, so that asking for the state does not itself open
    // the page; nullopt means that it has not been opened yet.
    deps.page = [scope](const QString& id) -> std::optional<AsyncValue<CategoryPage>> {
        if (!scope->exists(replayPage(id)))
            return std::nullopt;
        return scope->read(replayPage(id));
    };
    deps.watchPage = [scope, wiring, changed](const QString& id) {
        wiring->page = scope->listen(replayPage(id), changed);
    };
    // The model is the context of the queued call, so a load still waiting when the model is
    // destroyed is dropped.
    deps.loadMore = [scope, owner](const QString& id) {
        // Asked from inside a holder's change: the load starts on the next
        // turn. The holder appends a page once however often it is asked.
        QMetaObject::invokeMethod(
            owner->data(),
            [scope, id] { spawn(scope->notifier(replayPage(id)).loadMore(), QStringLiteral("replay page")); },
            Qt::QueuedConnection);
    };
    // Reloads both levels, the catalogue and the given page; the two retries below each reload
    // just one.
    deps.refresh = [scope](const QString& id) {
        scope->invalidate(liveCatalogueProvider);
        scope->invalidate(replayPage(id));
    };
    deps.retryCatalogue = [scope] { scope->invalidate(liveCatalogueProvider); };
    deps.retryPage = [scope](const QString& id) { scope->invalidate(replayPage(id)); };

    // The subscriptions go with the model: its dependencies hold the wiring.
    auto* model = new ReplayChannelsModel(ReplayChannelsDependencies{}, parent);
    *owner = model;
    wiring->catalogue = container.listen(liveCatalogueProvider, changed);
    // The dependencies go in last, when the owner slot is filled and the catalogue is being
    // listened to, so a callback used at once already finds the model.
    model->setDependencies(std::move(deps));
    return model;
}

}  // namespace tavix
