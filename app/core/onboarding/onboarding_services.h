#pragma once

#include <QString>
#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

#include "core/epg/epg_container.h"

namespace tavix {

class Clock;
class HttpClient;

// What the first-run pages and the profile wizard use of the rest of the app,
// as plain calls so that the pages' rules run against any world (the app's
// state container in the app, fakes or a test container in tests).
struct OnboardingServices {
    // The shared backend client.
    std::shared_ptr<HttpClient> api;
    std::shared_ptr<Clock> clock;
    // The avatar service's base address; empty: avatars are never fetched.
    QString avatarBaseUrl;
    // Whether the backend answers its health probe; never fails.
    std::function<QCoro::Task<bool>()> ping;
    // The container kind named by the first bytes of a guide address; fails
    // when the address cannot be read.
    std::function<QCoro::Task<EpgContainer>(QString address)> probeGuide;

    // Whether the account has a source, asked afresh; fails when the answer
    // cannot be had.
    std::function<QCoro::Task<bool>()> recheckHasSources;
    std::function<QCoro::Task<void>(bool hasSources)> setHasSourcesHint;

    // The steps after a profile was created.
    std::function<QCoro::Task<void>()> clearResponseCache;
    std::function<void(const QString& profileId)> selectProfile;
    std::function<QCoro::Task<void>(QString profileId)> saveDefaultProfile;
    // The profile list, the current profile's sources, the has-sources
    // answer and the account's sources compute again.
    std::function<void()> invalidateAfterCreation;
    // The has-sources answer, the profile list and the account's sources
    // compute again.
    std::function<void()> invalidateWithoutProfile;
    // The reloaded lists; each fails when its reload failed.
    std::function<QCoro::Task<void>()> awaitProfiles;
    std::function<QCoro::Task<void>()> awaitSources;
    // The bootstrap step of the app.
    std::function<QCoro::Task<void>()> runBootstrap;
};

}  // namespace tavix
