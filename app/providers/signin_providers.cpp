/*
 * Wires the sign-in pages to the container: holders for the announcement, its dismissal and the
 * poster list, and factories that assemble each page's view model. The announcement holder also
 * follows the account status and fetches again when it changes. The factories gather services and
 * notifiers from the container when called and leave ownership of the new model with the caller.
 */
#include "providers/signin_providers.h"

#include "base/async/spawn.h"
#include "base/platform/platform_registry.h"
#include "base/platform/platform_services.h"
#include "core/signin/showcase_posters.h"
#include "providers/api_providers.h"
#include "providers/auth_providers.h"
#include "providers/core_providers.h"

namespace tavix {

const NotifierProvider<AnnouncementNotifier> announcementProvider("announcementProvider", [](Ref& ref) {
    auto notifier = std::make_unique<AnnouncementNotifier>(ref.read(apiClientProvider));
    // The plain pointer outlasts the move of the unique_ptr on return, because the notifier object
    // itself stays where it is.
    AnnouncementNotifier* raw = notifier.get();
    spawn(raw->refresh(), QStringLiteral("announcement"));

    // A new account (or none) may see another announcement.
    AuthNotifier& auth = ref.notifier(authProvider);
    // Shared between copies of the slot, so each call compares with the status the previous one
    // stored.
    auto lastStatus = std::make_shared<AuthStatus>(auth.state().status());
    // The signal covers more than status changes, hence the comparison. With the notifier as
    // context object, the connection ends when it is destroyed. Checking to signed in fetches
    // nothing new; signed in to signed out fetches again.
    QObject::connect(&auth, &NotifierBase::changed, raw, [raw, &auth, lastStatus] {
        if (auth.state().status() == *lastStatus)
            return;
        // The stored tokens read at start bring no new account.
        const bool wasChecking = *lastStatus == AuthStatus::Checking;
        *lastStatus = auth.state().status();
        if (wasChecking)
            return;
        spawn(raw->refresh(), QStringLiteral("announcement"));
    });
    return notifier;
});

const NotifierProvider<DismissedAnnouncementHashNotifier> dismissedAnnouncementHashProvider(
    "dismissedAnnouncementHashProvider", [](Ref& ref) {
        auto notifier = std::make_unique<DismissedAnnouncementHashNotifier>(ref.read(tokenStorageProvider));
        // Loading is started but not awaited, so the holder is available before the stored hash
        // has been read.
        spawn(notifier->load(), QStringLiteral("dismissed announcement"));
        return notifier;
    });

const Provider<QStringList> showcasePostersProvider(
    "showcasePostersProvider",
    [](Ref& ref) -> QCoro::Task<QStringList> {
        auto api = ref.read(apiClientProvider);
        auto fetching = showcase_posters::fetch(api);
        co_return co_await fetching;
    },
    Lifetime::KeepAlive);

UrlOpener platformUrlOpener() {
    return [](const QUrl& url) {
        // The service is looked up at each call, so one registered after this opener was made is
        // still found. With none registered the result is false.
        auto* opener = PlatformRegistry::get<UrlOpenerService>(QString::fromLatin1(platform::kUrlOpener));
        return opener && opener->openUrl(url);
    };
}

std::unique_ptr<LoginViewModel> makeLoginViewModel(ProviderContainer& container, const QString& communityUrl,
                                                   QObject* parent) {
    LoginDependencies deps;
    deps.auth = &container.notifier(authProvider);
    // The health service is read once here and kept by the closure, so each ping uses that same
    // instance.
    deps.ping = [health = container.read(healthServiceProvider)]() -> QCoro::Task<bool> {
        auto probe = health->ping();
        co_return co_await probe;
    };
    deps.openUrl = platformUrlOpener();
    deps.communityUrl = communityUrl;
    return std::make_unique<LoginViewModel>(std::move(deps), parent);
}

std::unique_ptr<TvLoginViewModel> makeTvLoginViewModel(ProviderContainer& container, QObject* parent) {
    TvLoginDependencies deps;
    deps.api = container.read(apiClientProvider);
    deps.tokens = container.read(tokenStorageProvider);
    deps.clock = container.read(clockProvider);
    deps.auth = &container.notifier(authProvider);
    return std::make_unique<TvLoginViewModel>(std::move(deps), parent);
}

std::unique_ptr<DeviceLinkViewModel> makeDeviceLinkViewModel(ProviderContainer& container,
                                                             std::optional<QString> linkCode,
                                                             QObject* parent) {
    return std::make_unique<DeviceLinkViewModel>(container.read(apiClientProvider), std::move(linkCode),
                                                 parent);
}

std::unique_ptr<AnnouncementBannerModel> makeAnnouncementBannerModel(ProviderContainer& container,
                                                                     bool loginPagesOnly, QObject* parent) {
    auto model = std::make_unique<AnnouncementBannerModel>(
        &container.notifier(announcementProvider), &container.notifier(dismissedAnnouncementHashProvider),
        platformUrlOpener(), parent);
    // Set before the model is handed out, so the caller never sees it without its page
    // restriction.
    model->setLoginPagesOnly(loginPagesOnly);
    return model;
}

}  // namespace tavix
