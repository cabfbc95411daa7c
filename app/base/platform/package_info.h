#pragma once

#include <QObject>

#include "base/platform/platform_services.h"

namespace tavix {

// Name and version of the running program, as the build stamped them.
class PackageInfo : public QObject, public PackageInfoService {
    Q_OBJECT
    Q_INTERFACES(tavix::PackageInfoService)
public:
    using QObject::QObject;

    QString appName() const override;
    QString packageName() const override;
    QString version() const override;
    QString buildNumber() const override;
};

}  // namespace tavix
