// Qt Quick Test entry. As in the program, the design fonts and the logo are in
// the resources and the fonts are loaded before any page. Besides the Tavix
// module on the import path, QML tests get `providerFixture`: a container
// with one state holder seen through a ProviderHandle, to check that bindings
// follow holder changes.

#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtQuickTest>

#include "base/state/provider_handle.h"
#include "base/state/providers.h"
#include "bundled_fonts.h"

namespace {

tavix::StateProvider<QString> fixtureText("fixtureText", [](tavix::Ref&) { return QStringLiteral("first"); });

class ProviderFixture : public QObject {
    Q_OBJECT
    Q_PROPERTY(tavix::ProviderHandle* handle READ handle CONSTANT)
public:
    ProviderFixture() : m_handle(m_container, fixtureText) {}
    tavix::ProviderHandle* handle() { return &m_handle; }
    Q_INVOKABLE void setText(const QString& text) { m_container.set(fixtureText, text); }

private:
    tavix::ProviderContainer m_container;
    tavix::ProviderHandle m_handle;
};

class Setup : public QObject {
    Q_OBJECT
public Q_SLOTS:
    // Tests that start the whole root must not read or write the user's own
    // catalogue, preferences or caches.
    void applicationAvailable() {
        QStandardPaths::setTestModeEnabled(true);
        qputenv("TAVIX_DATA_DIR", QDir(m_home.path()).filePath(QStringLiteral("data")).toUtf8());
        qputenv("TAVIX_CONFIG_DIR", QDir(m_home.path()).filePath(QStringLiteral("config")).toUtf8());
        tavix::loadBundledFonts();
    }

    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->rootContext()->setContextProperty(QStringLiteral("providerFixture"), &m_fixture);
    }

private:
    QTemporaryDir m_home;
    ProviderFixture m_fixture;
};

}  // namespace

QUICK_TEST_MAIN_WITH_SETUP(tavix, Setup)

#include "qml_test_main.moc"
