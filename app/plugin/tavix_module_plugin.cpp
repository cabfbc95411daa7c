// The plugin the engine loads for "import Tavix": it registers the module's
// types and readies each engine that imports it before the importing
// document creates anything, so the host, the tests and any other engine
// get the same setup.

#include <QtQml/qqmlextensionplugin.h>

#include "engine_setup.h"

extern void qml_register_types_Tavix();
Q_GHS_KEEP_REFERENCE(qml_register_types_Tavix)

class TavixModulePlugin : public QQmlEngineExtensionPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlEngineExtensionInterface_iid)

public:
    explicit TavixModulePlugin(QObject* parent = nullptr) : QQmlEngineExtensionPlugin(parent) {
        // Keeps the type registrations of the backing library linked in.
        volatile auto registration = &qml_register_types_Tavix;
        Q_UNUSED(registration)
    }

    void initializeEngine(QQmlEngine* engine, const char*) override {
        if (engine)
            tavix::prepareEngine(*engine);
    }
};

#include "tavix_module_plugin.moc"
