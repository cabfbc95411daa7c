#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "core/onboarding/onboarding_services.h"
#include "models/profile.h"

namespace tavix {

class Clock;
class HttpClient;
class PinAttemptGuard;

// What the profile screens use of the rest of the app, as plain calls so
// that their rules run against the app's state container or a test's.
struct ProfileScreenServices {
    std::shared_ptr<HttpClient> api;
    std::shared_ptr<Clock> clock;
    std::shared_ptr<PinAttemptGuard> pinGuard;
    // The avatar service's base address; empty: avatars are never fetched.
    QString avatarBaseUrl;

    std::function<QCoro::Task<std::optional<QString>>()> storedDefaultProfile;
    std::function<QCoro::Task<void>(QString profileId)> saveDefaultProfile;
    // Makes the profile the selected one of the run.
    std::function<void(const QString& profileId)> selectProfile;
    std::function<QCoro::Task<void>()> runBootstrap;
    // The profile list computes again; awaitProfiles gives the new list or
    // fails with the reload.
    std::function<void()> reloadProfiles;
    // After a creation: the profile list and the account's sources (the new
    // profile may have brought a source) compute again.
    std::function<void()> reloadAfterCreation;
    std::function<QCoro::Task<QList<Profile>>()> awaitProfiles;
    // After an edit: the list and the profile in use compute again.
    std::function<void()> reloadAfterEdit;
    // The ids of all sources of the account, in list order; fails when they
    // cannot be had.
    std::function<QCoro::Task<QStringList>()> awaitUserSourceIds;
    // The account's sources known now (not waited for), each {id, name};
    // empty when none.
    std::function<QVariantList()> knownUserSources;
    // The signed-in account's e-mail address, when known.
    std::function<QString()> accountEmail;
    std::function<void()> signOut;
    // What the profile wizard uses.
    OnboardingServices wizard;
};

}  // namespace tavix
