#pragma once

#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "base/config/app_config.h"
#include "base/state/providers.h"
#include "base/storage/memory_preference_store.h"
#include "base/storage/memory_secure_store.h"
#include "core/onboarding/onboarding_services.h"
#include "fakes/backend/fake_backend.h"
#include "fakes/backend/fake_profile_routes.h"
#include "fakes/backend/fake_source_routes.h"
#include "fakes/time/manual_clock.h"

namespace tavix::test {

// A signed-in account without profiles or sources on a FakeBackend (profile
// and source routes of the contract), in-memory stores, English texts and a
// state container over all of it on a ManualClock, whose services the pages
// get as in the app.
struct OnboardingHarness {
    OnboardingHarness();
    ~OnboardingHarness();

    OnboardingServices services();

    // The POST /profiles requests so far, bodies parsed.
    QList<QJsonObject> profileBodies() const;
    QList<fakes::RecordedRequest> profilePosts() const;
    // A source the account already has (on a profile of its own).
    QString addExistingSource(const QString& url);
    std::optional<QString> storedDefaultProfile() const;
    bool bootstrapRan() const;
    // Runs the event loop until `condition` holds; false after 10 s.
    static bool waitUntil(const std::function<bool()>& condition);

    QTemporaryDir dir;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::unique_ptr<fakes::FakeBackend> backend;
    std::unique_ptr<fakes::FakeSourceRoutes> sourceRoutes;
    std::unique_ptr<fakes::FakeProfileRoutes> profileRoutes;
    std::shared_ptr<MemoryPreferenceStore> preferences = std::make_shared<MemoryPreferenceStore>();
    std::shared_ptr<MemorySecureStore> secrets = std::make_shared<MemorySecureStore>();
    AppConfig config;
    QString accountId;
    std::unique_ptr<ProviderContainer> container;
};

}  // namespace tavix::test
