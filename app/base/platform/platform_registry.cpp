#include "base/platform/platform_registry.h"

#include <QCoreApplication>

namespace tavix {

namespace {
constexpr auto kRegistryObjectName = "tavix.platform-registry";

QObject* registryObject(bool create) {
    auto* app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    auto* registry = app->findChild<QObject*>(kRegistryObjectName, Qt::FindDirectChildrenOnly);
    if (!registry && create) {
        registry = new QObject(app);
        registry->setObjectName(kRegistryObjectName);
    }
    return registry;
}
}  // namespace

void PlatformRegistry::registerService(const QString& name, QObject* service) {
    auto* registry = registryObject(true);
    Q_ASSERT_X(registry, "PlatformRegistry", "needs an application object");
    if (auto* old = registry->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        delete old;
    service->setObjectName(name);
    service->setParent(registry);
}

QObject* PlatformRegistry::service(const QString& name) {
    auto* registry = registryObject(false);
    return registry ? registry->findChild<QObject*>(name, Qt::FindDirectChildrenOnly) : nullptr;
}

QStringList PlatformRegistry::names() {
    QStringList result;
    if (auto* registry = registryObject(false)) {
        for (auto* child : registry->children())
            result << child->objectName();
    }
    return result;
}

void PlatformRegistry::clear() {
    if (auto* registry = registryObject(false))
        delete registry;
}

}  // namespace tavix
