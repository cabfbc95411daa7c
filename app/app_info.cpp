/*
 * Answers the program's name and version by asking the package service afresh on each call.
 */
#include "app_info.h"

#include "base/platform/package_info.h"
#include "base/platform/platform_registry.h"

namespace tavix {

namespace {
const PackageInfoService& packageInfo() {
    static const PackageInfo fallback;
    // The registry is asked each time, so a later registration replaces the fallback.
    const auto* registered = PlatformRegistry::get<PackageInfoService>(platform::kPackageInfo);
    return registered ? *registered : fallback;
}
}  // namespace

QString AppInfo::name() const {
    return packageInfo().appName();
}

QString AppInfo::version() const {
    return packageInfo().version();
}

}  // namespace tavix
