/*
 * Wires the search page's model to the shared search and recent-search holders. Actions go from
 * the model through its input callbacks to the notifiers; changes come back through listeners that
 * call refresh(), upon which the model can read the state again. The callbacks keep a pointer to
 * the container, which must therefore outlive the model.
 */
#include "providers/search_view_models.h"

#include <QPointer>
#include <memory>

#include "base/async/spawn.h"
#include "providers/discover_providers.h"
#include "providers/playback_providers.h"
#include "providers/search_providers.h"

namespace tavix {

SearchScreenModel* makeSearchScreenModel(ProviderContainer& container, const QString& language,
                                         std::function<void(QString address)> push, QObject* parent) {
    ProviderContainer* scope = &container;
    SearchScreenInputs inputs;
    inputs.state = [scope] { return scope->read(searchProvider); };
    inputs.recents = [scope] { return scope->read(recentSearchesProvider); };
    // The search is handed back to the caller as it is, while the recent-search edits below are
    // spawned and not waited for.
    inputs.search = [scope](QString query) {
        return scope->notifier(searchProvider).search(std::move(query));
    };
    inputs.setTypeFilter = [scope](std::optional<QString> filter) {
        return scope->notifier(searchProvider).setTypeFilter(std::move(filter));
    };
    inputs.clear = [scope] { scope->notifier(searchProvider).clear(); };
    inputs.addRecent = [scope](QString query) {
        spawn(scope->notifier(recentSearchesProvider).add(std::move(query)), QStringLiteral("recent search"));
    };
    inputs.removeRecent = [scope](QString query) {
        spawn(scope->notifier(recentSearchesProvider).remove(std::move(query)),
              QStringLiteral("recent search"));
    };
    inputs.clearRecents = [scope] {
        spawn(scope->notifier(recentSearchesProvider).clear(), QStringLiteral("recent searches"));
    };
    // Takes its own copy of push, so it has to be set before push is moved into the inputs below.
    inputs.makeDiscoverWizard = [scope, language, push](QObject* dialog) -> QObject* {
        return makeDiscoverWizardModel(*scope, language, push, dialog);
    };
    inputs.push = std::move(push);
    inputs.clock = container.sharedClock();
    inputs.language = language;
    inputs.openLive = [scope](QPointer<QObject> page, Channel channel, QList<Channel> zapping,
                              QString title) {
        // The page may have been closed by the time the channel is opened; then nothing happens.
        if (!page)
            return;
        liveTvNavigation(*scope).navigateToLiveTv(page, std::move(channel), std::move(zapping),
                                                  std::move(title), std::nullopt);
    };
    auto* model = new SearchScreenModel(std::move(inputs), parent);

    // With no profile at hand nothing is loaded, and the recent-search holder stays as it is until
    // the id changes.
    const auto loadRecents = [scope] {
        const QString profileId = scope->read(currentProfileIdKeyProvider);
        if (!profileId.isEmpty())
            spawn(scope->notifier(recentSearchesProvider).loadFor(profileId),
                  QStringLiteral("recent searches"));
    };
    auto subscriptions = std::make_shared<std::vector<ProviderSubscription>>();
    subscriptions->push_back(scope->listen(searchProvider, [model] { model->refresh(); }));
    subscriptions->push_back(scope->listen(recentSearchesProvider, [model] { model->refresh(); }));
    subscriptions->push_back(scope->listen(currentProfileIdKeyProvider, loadRecents));
    // Once this function returns, this closure is the only owner of the list and lets it go with
    // the model. Two of the listeners hold the model as a bare pointer, so they must not outlast
    // it.
    QObject::connect(model, &QObject::destroyed, model, [subscriptions]() mutable { subscriptions.reset(); });
    loadRecents();
    model->refresh();
    return model;
}

}  // namespace tavix
