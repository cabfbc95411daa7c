/*
 * Checks the sign-in providers inside a ProviderContainer, which supplies the services they depend
 * on. ContainerFixture puts the harness's client, token store and health service in place of the
 * app's, so requests land on the fake backend, and gives the container its own account state. Most
 * of the tests change that state and watch what depends on it, such as the announcement or the
 * login page. The picture cache test builds its own container and leaves the account provider as
 * the app has it.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "core/images/image_cache_store.h"
#include "providers/api_providers.h"
#include "providers/auth_providers.h"
#include "providers/signin_providers.h"
#include "signin_harness.h"
#include "wait_for.h"

namespace tavix {
namespace {

using test::SigninHarness;

// A container whose services are the harness's: its backend client, stores
// and clock, and an account state of its own.
struct ContainerFixture {
    ContainerFixture() {
        // The first three overrides hand out the harness's own objects. The account state is made
        // by a factory, since the container owns what it returns; it is a different object from
        // h.auth but reads the same token store.
        container = std::make_unique<ProviderContainer>(
            h.clock, std::vector<ProviderOverride>{
                         apiClientProvider.overrideWithValue(h.client),
                         tokenStorageProvider.overrideWithValue(h.tokens),
                         healthServiceProvider.overrideWithValue(h.health),
                         authProvider.overrideWith(
                             [this](Ref&) { return std::make_unique<AuthNotifier>(h.authDependencies()); }),
                     });
    }
    // The container goes while h is still whole, as its services use the harness's client and
    // stores.
    ~ContainerFixture() { container.reset(); }

    int announcementFetches() const {
        return h.backend->requestCount("GET", QStringLiteral("/announcement"));
    }

    SigninHarness h;
    std::unique_ptr<ProviderContainer> container;
};

TEST(SigninProviders, AnnouncementIsFetchedAtFirstUseAndAfterEachSignInStatusChange) {
    ContainerFixture f;
    f.h.backend->setAnnouncement(QJsonObject{{QStringLiteral("message"), QStringLiteral("Hello")}});
    auto& announcement = f.container->notifier(announcementProvider);
    ASSERT_TRUE(SigninHarness::waitUntil([&] { return announcement.state().loaded; }));
    ASSERT_TRUE(announcement.state().info.has_value());
    EXPECT_EQ(f.announcementFetches(), 1);

    auto& auth = f.container->notifier(authProvider);
    ASSERT_TRUE(SigninHarness::waitUntil([&] { return auth.isChecked(); }));
    // Changes the error and leaves the status alone, so it must not cause a fetch. One caused here
    // would bring the count at the end to 4, not 3.
    auth.setError(QStringLiteral("same status, other error"));
    auto signingIn = auth.setAuthenticated();
    test::waitFor(signingIn);
    ASSERT_TRUE(SigninHarness::waitUntil([&] { return f.announcementFetches() == 2; }));

    f.h.backend->setAnnouncement(QJsonValue(QJsonValue::Null));
    auto signingOut = auth.logout();
    test::waitFor(signingOut);
    // The null announcement clears the one held before, which shows that signing out fetched
    // again.
    ASSERT_TRUE(SigninHarness::waitUntil([&] { return !announcement.state().info.has_value(); }));
    EXPECT_EQ(f.announcementFetches(), 3);
}

TEST(SigninProviders, ShowcasePostersAreFetchedOncePerRun) {
    ContainerFixture f;
    f.h.backend->setShowcasePosters(QJsonArray{QStringLiteral("https://img/a.jpg")});
    auto first = f.container->future(showcasePostersProvider);
    EXPECT_EQ(test::waitFor(first), QStringList{QStringLiteral("https://img/a.jpg")});
    // Answered from the result the provider already has, so the request count stays at 1.
    auto second = f.container->future(showcasePostersProvider);
    test::waitFor(second);
    EXPECT_EQ(f.h.backend->requestCount("GET", QStringLiteral("/public/showcase-posters")), 1);
}

TEST(SigninProviders, BannerModelSeesTheContainersAnnouncementAndDismissal) {
    ContainerFixture f;
    f.h.backend->setAnnouncement(QJsonObject{{QStringLiteral("message"), QStringLiteral("Hello")}});
    auto banner = makeAnnouncementBannerModel(*f.container, /*loginPagesOnly=*/true);
    banner->setRoutePath(QStringLiteral("/login"));
    ASSERT_TRUE(SigninHarness::waitUntil([&] { return banner->shown(); }));
    auto dismissing = banner->dismissShown();
    test::waitFor(dismissing);
    EXPECT_FALSE(banner->shown());
    // The container's token store is h.tokens, so the stored dismissal can be read back here.
    auto stored = f.h.tokens->getPref(QStringLiteral("announcement_banner_dismissed_hash"));
    EXPECT_TRUE(test::waitFor(stored).has_value());
}

TEST(SigninProviders, LoginViewModelSignsInThroughTheContainersAccountState) {
    ContainerFixture f;
    auto vm = makeLoginViewModel(*f.container, QStringLiteral("https://discord.gg/tavix"));
    QSignalSpy navigations(vm.get(), &LoginViewModel::navigate);
    vm->setEmail(QStringLiteral("ada@example.com"));
    vm->setPassword(QStringLiteral("pw-123456"));
    auto submitting = vm->handleSubmit();
    test::waitFor(submitting);
    // Read from the container's notifier, since h.auth is a separate object that took no part in
    // this sign-in.
    EXPECT_EQ(f.container->notifier(authProvider).state().status(), AuthStatus::Authenticated);
    EXPECT_EQ(navigations.size(), 1);
}

// The pictures an account saw go with it: the app's own account state (not a
// test's) empties the picture cache at sign-out.
TEST(SigninProviders, SigningOutEmptiesThePictureCache) {
    QTemporaryDir folders;
    ASSERT_TRUE(folders.isValid());
    // The folders are redirected before the shared store is asked for. The assert on its directory
    // then stops the test if the store lies elsewhere, before a file is written or the cache
    // emptied.
    for (const char* name : {"TAVIX_DATA_DIR", "TAVIX_CONFIG_DIR", "TAVIX_CACHE_DIR"})
        qputenv(name, QDir(folders.path()).filePath(QString::fromLatin1(name)).toUtf8());
    ImageCacheStore& pictures = ImageCacheStore::shared();
    ASSERT_TRUE(pictures.directory().startsWith(folders.path()));
    ASSERT_TRUE(QDir().mkpath(pictures.directory() + QStringLiteral("/data8/1")));
    QFile poster(pictures.directory() + QStringLiteral("/data8/1/poster.d"));
    ASSERT_TRUE(poster.open(QIODevice::WriteOnly));
    poster.write("picture");
    poster.close();
    QSignalSpy cleared(&pictures, &ImageCacheStore::cleared);

    SigninHarness h;
    {
        // authProvider is not overridden here, because the tie between signing out and the cache
        // comes with the app's own provider. The block ends the container before the checks below
        // and before the harness.
        ProviderContainer container(h.clock, {
                                                 apiClientProvider.overrideWithValue(h.client),
                                                 tokenStorageProvider.overrideWithValue(h.tokens),
                                                 healthServiceProvider.overrideWithValue(h.health),
                                             });
        auto& auth = container.notifier(authProvider);
        ASSERT_TRUE(SigninHarness::waitUntil([&] { return auth.isChecked(); }));
        auto signingIn = auth.setAuthenticated();
        test::waitFor(signingIn);
        EXPECT_TRUE(QFile::exists(poster.fileName())) << "signing in keeps the pictures";
        auto signingOut = auth.logout();
        test::waitFor(signingOut);
    }
    EXPECT_FALSE(QFile::exists(poster.fileName()));
    EXPECT_EQ(cleared.size(), 1);
    // Later tests in the same process must not inherit folders that are deleted with this test.
    for (const char* name : {"TAVIX_DATA_DIR", "TAVIX_CONFIG_DIR", "TAVIX_CACHE_DIR"})
        qunsetenv(name);
}

}  // namespace
}  // namespace tavix
