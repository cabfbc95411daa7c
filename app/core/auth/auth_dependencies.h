#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace tavix {

class AppVersion;
class Clock;
class HttpClient;
class SessionExpiry;
class StartupCache;
class TokenStorage;

// What the account state works with. The services are required; each hook is
// optional and skipped when empty, so the pieces of other features (crash
// reporting, image cache, catalogue freshness, the local account row) plug in
// as they arrive.
struct AuthDependencies {
    std::shared_ptr<TokenStorage> tokens;
    std::shared_ptr<StartupCache> startup;
    // The shared backend client (sign-in, registration, sign-out everywhere).
    std::shared_ptr<HttpClient> api;
    std::shared_ptr<SessionExpiry> sessionExpiry;
    std::shared_ptr<Clock> clock;
    // For the bare refresh client: the backend base address ending in "/api",
    // and the version header text.
    QString apiBaseUrl;
    std::shared_ptr<AppVersion> version;

    std::function<QCoro::Task<void>()> clearResponseCache;
    std::function<QCoro::Task<void>()> clearOfflineQueue;
    std::function<QCoro::Task<void>()> resetCatalogueBaseline;
    std::function<void()> clearImageCache;

    // Crash reporting: the account id (none forgets it) and failures that do
    // not stop the flow.
    std::function<void(std::optional<QString> userId)> setTelemetryUser;
    std::function<void(const QString& what, std::exception_ptr error)> captureException;

    // The local account row and the catalogue wipe.
    std::function<QCoro::Task<std::optional<QString>>()> storedUserId;
    std::function<QCoro::Task<void>()> wipeCatalogue;
    std::function<QCoro::Task<void>(QString email, QString userId)> setLocalAccount;

    // The one-time local migration, run after the next frame once tokens are
    // known at start, and at once after a sign-in.
    std::function<void()> scheduleBootstrapAfterFirstFrame;
    std::function<void()> startBootstrap;
    std::function<void()> startBootSync;

    // Recompute the holders of the new account (after a sign-in) and every
    // account-bound holder (at sign-out).
    std::function<void()> invalidateForNewAccount;
    std::function<void()> invalidateAll;
};

}  // namespace tavix
