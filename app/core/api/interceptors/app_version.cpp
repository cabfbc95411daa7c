/*
 * Joins version and build number once and keeps the result, so "1.4.0" with build "27" reads
 * "1.4.0+27".
 */
#include "core/api/interceptors/app_version.h"

namespace tavix {

AppVersion::AppVersion(Loader loader) : m_loader(std::move(loader)) {}

QString AppVersion::text() {
    // An unreadable package is kept as an empty text, so the loader isn't asked again.
    if (!m_text) {
        const auto package = m_loader ? m_loader() : std::nullopt;
        m_text = package ? format(*package) : QString();
    }
    return *m_text;
}

QString AppVersion::format(const PackageVersion& package) {
    const QString build = package.buildNumber.trimmed();
    const QString version = package.version.trimmed();
    return build.isEmpty() ? version : version + QLatin1Char('+') + build;
}

}  // namespace tavix
