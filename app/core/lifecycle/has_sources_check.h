#pragma once

#include <memory>

#include <qcoro/qcorotask.h>

namespace tavix {

class HttpClient;
class StartupCache;

// Whether the signed-in account has any source: GET "/users/me/sources",
// true when its "sources" list is not empty; the answer is stored as the
// start-up hint. Never fails: on any failure the stored hint stands (true
// when none was ever stored), so a network failure never sends a user with
// sources into onboarding.
QCoro::Task<bool> checkHasSources(std::shared_ptr<HttpClient> client, std::shared_ptr<StartupCache> startup);

}  // namespace tavix
