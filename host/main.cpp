// The host program: one application object, one main window run by the QML
// engine, and the platform services registered for the app code. Everything
// the user sees is drawn by the Tavix module.

#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <clocale>

#include "base/logging/console_log.h"
#include "base/time/local_time_zone.h"
#include "bundled_fonts.h"
#include "platform_registrant.h"

int main(int argc, char* argv[]) {
    tavix::pinLocalTimeZone();
    // The video view renders through OpenGL; the choice must precede any window.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);

    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("tavix-player"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tavix Player"));
    QGuiApplication::setOrganizationName(QStringLiteral("tavix"));
    QGuiApplication::setApplicationVersion(QStringLiteral(TAVIX_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("app.tavix.Player"));
    // libmpv parses numbers with the C locale; Qt sets the user's locale on start.
    std::setlocale(LC_NUMERIC, "C");

    // Console lines pass the secret redaction before anything prints them.
    tavix::installConsoleRedaction();
    tavix::host::registerPlatformServices();

    // The design fonts must be in the font database before the theme resolves
    // its families, that is before the first page.
    tavix::loadBundledFonts();

    QQmlApplicationEngine engine;
    // The module lies in qml/ beside bin/, in the build tree as once installed.
    engine.addImportPath(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../qml")));
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    engine.loadData("import Tavix\nMain {}\n", QUrl(QStringLiteral("qrc:/host/entry.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    tavix::host::startAfterFirstFrame(qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst()));

    return app.exec();
}
