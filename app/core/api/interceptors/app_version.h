#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace tavix {

// The "X-App-Version" text: version, "+" and build number (the version alone
// without a build number; empty when the package information is unreadable).
// Loaded on first use, then kept for the run; one instance is shared by every
// client that sends it.
class AppVersion {
public:
    struct PackageVersion {
        QString version;
        QString buildNumber;
    };
    // Returns nothing when the package information cannot be read.
    using Loader = std::function<std::optional<PackageVersion>()>;

    explicit AppVersion(Loader loader);

    QString text();
    static QString format(const PackageVersion& package);

private:
    Loader m_loader;
    std::optional<QString> m_text;
};

}  // namespace tavix
