#pragma once

#include <QJsonObject>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "base/config/app_config.h"
#include "base/state/providers.h"
#include "base/storage/file_preference_store.h"
#include "base/storage/memory_secure_store.h"
#include "core/profiles/profile_screen_services.h"
#include "fakes/backend/fake_backend.h"
#include "fakes/backend/fake_profile_routes.h"
#include "fakes/backend/fake_source_routes.h"
#include "fakes/time/manual_clock.h"

namespace tavix::test {

// A signed-in account on a FakeBackend (the profile and source routes of the
// contract) on 127.0.0.1, preferences in a real file, English texts and a
// state container over all of it on a ManualClock; the profile screens get
// its services as in the app.
struct ProfileScreenHarness {
    ProfileScreenHarness();
    ~ProfileScreenHarness();

    ProfileScreenServices services();
    // A profile of the account; `pin` non-empty gives it that PIN.
    QString addProfile(const QString& name, const QString& pin = {}, bool kids = false,
                       std::optional<int> kidsAge = std::nullopt);
    QString addSource(const QString& profileId, const QString& url);
    void storeDefaultProfile(const QString& id);
    std::optional<QString> storedDefaultProfile() const;
    std::optional<QString> selectedProfile();
    // The preference store as a fresh start of the app reads it.
    std::shared_ptr<FilePreferenceStore> reopenPreferences();
    int unlockRequests(const QString& profileId) const;
    QList<fakes::RecordedRequest> requests(const QByteArray& method, const QString& path) const;
    static bool waitUntil(const std::function<bool()>& condition);
    // Runs the event loop until no started work is left to resume.
    static void settle();

    QTemporaryDir dir;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::unique_ptr<fakes::FakeBackend> backend;
    std::unique_ptr<fakes::FakeSourceRoutes> sourceRoutes;
    std::unique_ptr<fakes::FakeProfileRoutes> profileRoutes;
    std::shared_ptr<FilePreferenceStore> preferences;
    std::shared_ptr<MemorySecureStore> secrets = std::make_shared<MemorySecureStore>();
    AppConfig config;
    QString accountId;
    std::unique_ptr<ProviderContainer> container;
};

}  // namespace tavix::test
