#include "base/platform/package_info.h"

namespace tavix {

QString PackageInfo::appName() const {
    return QStringLiteral("Tavix Player");
}

QString PackageInfo::packageName() const {
    return QStringLiteral("app.tavix.player");
}

QString PackageInfo::version() const {
    return QStringLiteral(TAVIX_VERSION);
}

QString PackageInfo::buildNumber() const {
    // The build number is the last component of the version.
    const auto parts = version().split(QLatin1Char('.'));
    return parts.isEmpty() ? QString() : parts.last();
}

}  // namespace tavix
