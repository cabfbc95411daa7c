/*
 * Fetches discovery pages by profile and query, and ties the wizard model to the kept pages.
 * Showing a query listens to its holder and starts the fetch; when the holder changes, the model
 * is refreshed and can read the page back through the answer callback. Both callbacks build their
 * key from the profile current at the call, so a profile switch leads to other holders. The
 * callbacks keep a plain pointer to the container, which must therefore outlive the model.
 */
#include "providers/discover_providers.h"

#include <QDebug>
#include <QPointer>
#include <memory>

#include "base/logging/redaction.h"
#include "core/api/http_client.h"
#include "core/api/path_segment.h"
#include "core/api/query_values.h"
#include "providers/api_providers.h"
#include "providers/auth_providers.h"
#include "providers/search_providers.h"

namespace tavix {

namespace {

constexpr int kDiscoverLimit = 20;

}  // namespace

const Family<DiscoverKey, Provider<DiscoverAnswer>> discoverProvider(
    "discoverProvider",
    [](Ref& ref, const DiscoverKey& key) -> QCoro::Task<DiscoverAnswer> {
        const auto client = ref.read(apiClientProvider);
        try {
            // Thrown inside the try, so a missing profile ends as a failed page like a network
            // error, and no request with an empty path segment goes out.
            if (key.profileId.isEmpty())
                throw std::runtime_error("No profile selected");
            RequestOptions options;
            for (const auto& [name, value] : key.query.parameters(kDiscoverLimit))
                addQueryValue(options.query, name, value);
            auto request = client->get(
                QStringLiteral("/profiles/") + pathSegment(key.profileId) + QStringLiteral("/discover"),
                options);
            const HttpResponse response = co_await request;
            // The flag tells an empty but successful page from a failure: the first is kept, the
            // second is asked for again.
            co_return DiscoverAnswer{discoverItemsOf(response.json), false};
        } catch (...) {
            qDebug().noquote() << redactSecrets(QStringLiteral("[discover:") + key.query.cacheKey() +
                                                QStringLiteral("] fetch failed: ") +
                                                describeError(std::current_exception()));
        }
        co_return DiscoverAnswer{{}, true};
    },
    Lifetime::KeepAlive);

DiscoverWizardModel* makeDiscoverWizardModel(ProviderContainer& container, const QString& languageCode,
                                             std::function<void(QString address)> push, QObject* parent) {
    ProviderContainer* scope = &container;
    // The shown query's holder; listening to it refreshes the wizard.
    struct Shown {
        std::optional<DiscoverKey> key;
        ProviderSubscription subscription;
    };
    auto shown = std::make_shared<Shown>();
    const auto keyOf = [scope](const DiscoverQuery& query) {
        return DiscoverKey{scope->read(currentProfileIdKeyProvider), query};
    };
    DiscoverWizardInputs inputs;
    inputs.answer = [scope, keyOf](const DiscoverQuery& query) -> std::optional<DiscoverAnswer> {
        const DiscoverKey key = keyOf(query);
        // Reading a holder that does not exist would create it and start a fetch. Asking for an
        // answer must not do that; only show starts one.
        if (!scope->exists(discoverProvider(key)))
            return std::nullopt;
        const AsyncValue<DiscoverAnswer> state = scope->read(discoverProvider(key));
        // An older value may still be there while a new fetch runs. It counts as no answer, so a
        // failed page is not given out during its own retry.
        if (state.isLoading() || !state.hasValue())
            return std::nullopt;
        return state.value();
    };
    inputs.push = std::move(push);
    inputs.clock = container.sharedClock();
    // Filled once the model exists; the wizard is refreshed while it lives.
    auto page = std::make_shared<QPointer<DiscoverWizardModel>>();
    inputs.show = [scope, keyOf, shown, page](const DiscoverQuery& query) {
        const DiscoverKey key = keyOf(query);
        const auto& holder = discoverProvider(key);
        // A failed fetch is not kept: showing its query asks again.
        if (scope->exists(holder)) {
            const AsyncValue<DiscoverAnswer> state = scope->read(holder);
            if (state.hasValue() && !state.isLoading() && state.value().failed)
                scope->invalidate(holder);
        }
        shown->key = key;
        // The new subscription takes the place of the one for the query shown before, so the
        // wizard follows one query at a time.
        shown->subscription = scope->listen(holder, [page] {
            if (*page)
                (*page)->refresh();
        });
        // Read after listening, so that a result arriving at once still reaches the listener.
        scope->read(holder);
    };
    auto* model = new DiscoverWizardModel(std::move(inputs), languageCode, parent);
    *page = model;
    QObject::connect(model, &QObject::destroyed, model, [shown]() mutable { shown.reset(); });
    return model;
}

}  // namespace tavix
