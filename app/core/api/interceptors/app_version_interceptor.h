#pragma once

#include <memory>

#include "core/api/interceptor.h"
#include "core/api/interceptors/app_version.h"

namespace tavix {

// Sets "X-App-Version" when the version text is known.
class AppVersionInterceptor : public Interceptor {
public:
    explicit AppVersionInterceptor(std::shared_ptr<AppVersion> version);

    QCoro::Task<HookResult> onRequest(HttpRequest& request) override;

private:
    std::shared_ptr<AppVersion> m_version;
};

}  // namespace tavix
