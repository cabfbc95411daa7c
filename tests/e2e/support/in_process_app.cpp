/*
 * Hosts the player's QML entry in the test process and offers static helpers to find, click, type
 * into and photograph its items. The constructor prepares folders, environment and stores, so it
 * must run before start() loads the entry. Items are found by object name through one recursive
 * search, and the waiting helpers repeat that search while Qt's event loop runs. The router is
 * reached from the window by way of the item that carries the appRoot property.
 */
#include "support/in_process_app.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "base/platform/platform_registry.h"
#include "base/storage/file_preference_store.h"
#include "base/storage/memory_secure_store.h"
#include "support/frame_swap_counter.h"
#include "support/screenshots.h"

namespace tavix::e2e {

namespace {

QString qmlModuleDir() {
    // Resolved from the player binary's folder: a binary at /b/bin/player gives /b/bin/../qml.
    return QDir(QFileInfo(QStringLiteral(TAVIX_PLAYER_BINARY)).absolutePath())
        .filePath(QStringLiteral("../qml"));
}

// Searches depth first and stops at the first visible match. The set is needed because an item can
// be both a visual child and an object child, and would otherwise be searched twice.
void collectVisible(QObject* object, const QString& name, QSet<QObject*>& seen, QQuickItem*& found) {
    if (!object || found || seen.contains(object))
        return;
    seen.insert(object);
    auto* item = qobject_cast<QQuickItem*>(object);
    // A hidden item of the right name does not end the search, so a page left hidden in the stack
    // cannot mask the one on show.
    if (item && item->objectName() == name && item->isVisible()) {
        found = item;
        return;
    }
    if (item) {
        for (QQuickItem* child : item->childItems())
            collectVisible(child, name, seen, found);
    }
    // Object children are followed too, since an item's visual parent may differ from its owner
    // and some objects are not items at all.
    for (QObject* child : object->children())
        collectVisible(child, name, seen, found);
}

}  // namespace

QQuickItem* findVisible(QObject* root, const QString& name) {
    QSet<QObject*> seen;
    QQuickItem* found = nullptr;
    collectVisible(root, name, seen, found);
    return found;
}

InProcessApp::InProcessApp(const QString& backendUrl)
    : m_root(QDir::temp().filePath(QStringLiteral("tavix-e2e-XXXXXX"))) {
    // With no temporary folder the constructor stops before it touches the environment or the
    // stores; a caller has to check isValid() before start().
    if (!m_root.isValid())
        return;
    const QDir root(m_root.path());
    const QString home = root.filePath(QStringLiteral("home"));
    m_configDir = root.filePath(QStringLiteral("config"));
    m_dataDir = root.filePath(QStringLiteral("data"));
    const QList<QPair<const char*, QString>> folders = {
        {"HOME", home},
        {"XDG_CONFIG_HOME", home + QStringLiteral("/.config")},
        {"XDG_DATA_HOME", home + QStringLiteral("/.local/share")},
        {"XDG_CACHE_HOME", home + QStringLiteral("/.cache")},
        {"TAVIX_DATA_DIR", m_dataDir},
        {"TAVIX_CONFIG_DIR", m_configDir},
        {"TAVIX_CACHE_DIR", root.filePath(QStringLiteral("cache"))},
    };
    // These variables apply to the whole process and the destructor does not restore them, so
    // whatever runs later in the same process still sees them.
    for (const auto& [name, folder] : folders) {
        QDir().mkpath(folder);
        qputenv(name, folder.toUtf8());
    }
    qputenv("TAVIX_BACKEND_URL", backendUrl.toUtf8());
    // Values inherited from the caller's shell are removed, so they cannot reach the app under
    // test.
    for (const char* name :
         {"TAVIX_WEB_URL", "TAVIX_COMMUNITY_URL", "TAVIX_CRASH_DSN", "TAVIX_SUBTITLES_API_KEY",
          "TAVIX_SUBTITLES_URL", "TAVIX_UPDATE_MANIFEST_URL", "TAVIX_TMDB_IMAGE_URL", "TAVIX_AVATAR_URL"})
        qunsetenv(name);
    // Comes last because the preference store is given m_configDir, which is set above.
    registerStores();
}

InProcessApp::~InProcessApp() {
    // The registry is static and outlives this object, so its services are dropped here; an engine
    // still in use must be destroyed first.
    PlatformRegistry::clear();
}

void InProcessApp::registerStores() {
    PlatformRegistry::registerService(QString::fromLatin1(platform::kPreferences),
                                      new FilePreferenceStore(m_configDir));
    PlatformRegistry::registerService(QString::fromLatin1(platform::kSecureStore), new MemorySecureStore);
}

std::unique_ptr<QQmlApplicationEngine> InProcessApp::start() {
    auto engine = std::make_unique<QQmlApplicationEngine>();
    // The import path has to be known before loading, since the inline QML below imports Tavix
    // from it.
    engine->addImportPath(qmlModuleDir());
    engine->loadData("import Tavix\nMain {}\n", QUrl(QStringLiteral("qrc:/e2e/app.qml")));
    // Load errors show only as an empty list of root objects, which becomes the null result.
    if (engine->rootObjects().isEmpty())
        return nullptr;
    return engine;
}

QQuickWindow* InProcessApp::windowOf(const QQmlApplicationEngine& engine) {
    return qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
}

QQuickItem* InProcessApp::waitForItem(QQuickWindow* window, const QString& name, int timeoutMs) {
    QQuickItem* found = nullptr;
    // A miss shows as the null result.
    static_cast<void>(QTest::qWaitFor(
        [&] {
            // Assigned on every poll, so after a timeout it holds the last miss and not an item
            // seen earlier.
            found = findVisible(window->contentItem(), name);
            return found != nullptr;
        },
        timeoutMs));
    return found;
}

void InProcessApp::waitUntilSettled(QQuickItem* item) {
    // Pages slide and fade in: an item still moving is not where a click lands.
    QPointF last(-1e9, -1e9);
    // A view may rebuild the item meanwhile (a new layout, a refreshed list):
    // a gone item has nothing left to settle.
    const QPointer<QQuickItem> watched(item);
    // An item that never settles is still clicked; the step after shows the miss.
    static_cast<void>(QTest::qWaitFor(
        [&] {
            if (!watched)
                return true;
            // The scene position also changes when a parent slides or scrolls, which the item's
            // own x and y would not show.
            const QPointF now = watched->mapToScene(QPointF(0, 0));
            // The first sample is compared with an impossible position, so at least two are taken:
            // y values of 100, 60 and 60 settle on the third.
            const bool still = now == last;
            last = now;
            // The pause lets events and animations run between samples; without it, two readings
            // from the same moment would look like rest.
            QTest::qWait(50);
            return still;
        },
        10'000));
}

void InProcessApp::click(QQuickWindow* window, QQuickItem* item) {
    waitUntilSettled(item);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

bool InProcessApp::type(QQuickWindow* window, QQuickItem* field, const QString& text) {
    click(window, field);
    // Covers fields where the click lands on a part that does not pass the focus on; the keys
    // below go to the window and reach whatever has it.
    if (!field->hasActiveFocus())
        field->forceActiveFocus(Qt::MouseFocusReason);
    // Characters are sent as Latin-1, so the text has to stay within that set.
    for (const QChar character : text)
        QTest::keyClick(window, character.toLatin1());
    // Only the end is compared, so text already in the field is allowed: "ab" followed by typed
    // "cd" passes as "abcd".
    return field->property("text").toString().endsWith(text);
}

QQuickItem* InProcessApp::requireItem(QQuickWindow* window, const QString& name,
                                      const QString& screenshotPrefix, int timeoutMs) {
    QQuickItem* item = waitForItem(window, name, timeoutMs);
    // ADD_FAILURE marks the test as failed but does not stop it, so callers still have to handle
    // the null result.
    if (!item) {
        ADD_FAILURE() << "no " << name.toStdString() << " on screen at \"" << location(window).toStdString()
                      << "\"; screenshot: "
                      << screenshot(window, screenshotPrefix + QStringLiteral("-no-") + name).toStdString();
    }
    return item;
}

bool InProcessApp::onboard(QQuickWindow* window, const Newcomer& newcomer, const QString& screenshotPrefix,
                           int stepMs, int syncMs) {
    const auto need = [&](const char* name) {
        return requireItem(window, QString::fromLatin1(name), screenshotPrefix, stepMs);
    };
    const auto typeInto = [&](const char* name, const QString& text) {
        QQuickItem* field = need(name);
        if (field && type(window, field, text))
            return true;
        ADD_FAILURE() << "could not type into " << name;
        return false;
    };
    QQuickItem* accept = need("disclaimerAcceptButton");
    if (!accept)
        return false;
    click(window, accept);
    if (!typeInto("emailField", newcomer.email) || !typeInto("passwordField", newcomer.password))
        return false;
    QTest::keyClick(window, Qt::Key_Return);

    if (!typeInto("profileNameField", newcomer.profileName))
        return false;
    QQuickItem* server = nullptr;
    // The number of pages before the source step is not assumed: up to four rounds press Next if
    // it is there, then look for the server field. Each look lasts at most two seconds.
    for (int step = 0; step < 4 && !server; ++step) {
        if (QQuickItem* next = waitForItem(window, QStringLiteral("wizardNextButton"), 2'000))
            click(window, next);
        server = waitForItem(window, QStringLiteral("serverUrlField"), 2'000);
    }
    if (!server) {
        ADD_FAILURE() << "the wizard never reached its source step";
        return false;
    }
    // The name passwordField serves both the sign-in and this step; the search skips hidden items,
    // so the visible one is filled.
    if (!type(window, server, newcomer.panelUrl) || !typeInto("usernameField", newcomer.panelUsername) ||
        !typeInto("passwordField", newcomer.panelPassword))
        return false;
    QQuickItem* create = need("createProfileButton");
    if (!create)
        return false;
    click(window, create);

    const bool landed = QTest::qWaitFor(
        [&] {
            // The recap may or may not appear before the home, so it is clicked whenever a poll
            // finds it, within the same time limit as the sync.
            if (QQuickItem* recap = findVisible(window->contentItem(), QStringLiteral("recapContinue")))
                click(window, recap);
            return homeShown(window);
        },
        syncMs);
    if (!landed)
        ADD_FAILURE() << "home never showed after the boot sync; screenshot: "
                      << screenshot(window, screenshotPrefix + QStringLiteral("-landing")).toStdString();
    return landed;
}

bool InProcessApp::homeShown(QQuickWindow* window) {
    return findVisible(window->contentItem(), QStringLiteral("mainShell")) != nullptr;
}

int InProcessApp::readyImages(QQuickItem* under, const QString& name) {
    // A hidden item hides its visual children as well, so the whole branch is skipped.
    if (!under || !under->isVisible())
        return 0;
    int ready = 0;
    // Status 1 is Image.Ready in Qt Quick; images that are empty, loading or failed do not count.
    if (under->objectName() == name && under->property("status").toInt() == 1 && under->window()) {
        const QRectF shown = under->mapRectToScene(QRectF(0, 0, under->width(), under->height()));
        // Images scrolled out of the window are left out: in a window 1280 wide, one starting at x
        // = 1300 does not count even when loaded.
        if (shown.intersects(QRectF(QPointF(0, 0), QSizeF(under->window()->size()))))
            ++ready;
    }
    for (QQuickItem* child : under->childItems())
        ready += readyImages(child, name);
    return ready;
}

void InProcessApp::tapKey(QQuickWindow* window, int key) {
    // Return and Enter carry the text a real key press would, for handlers that look at the text
    // and not at the key code.
    const QString text = key == Qt::Key_Return || key == Qt::Key_Enter ? QStringLiteral("\r") : QString();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    // sendEvent() delivers before it returns, so press and release are handled in order; the
    // single processEvents() then runs what they queued, without waiting for animations.
    QCoreApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(window, &release);
    QCoreApplication::processEvents();
}

QString InProcessApp::screenshot(QQuickWindow* window, const QString& name) {
    // After the next frame, so that the picture shows the current pages.
    const FrameSwapCounter swapped(window);
    // A still scene draws no frames by itself, so one is requested. The counter exists before the
    // request, so the swap cannot be missed, and its queued count arrives while the wait below
    // runs the event loop.
    window->update();
    // Without a frame in time the picture is taken as the window stands.
    (void)QTest::qWaitFor([&] { return swapped.count() > 0; }, 30'000);
    return Screenshots::save(Screenshots::grab(window->winId()), name);
}

QString InProcessApp::firstDatabaseValue(const QString& file, const char* sql) {
    // Stays empty when the file cannot be opened, the query fails, there is no row or the value is
    // NULL; the caller cannot tell these apart.
    QString value;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

QQuickItem* InProcessApp::appRootItem(QQuickItem* item) {
    if (!item)
        return nullptr;
    // An item without this property yields null here, so the search passes it by and goes on to
    // its children, depth first.
    if (item->property("appRoot").value<QObject*>())
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = appRootItem(child))
            return found;
    }
    return nullptr;
}

QObject* InProcessApp::router(QQuickWindow* window) {
    // Each link may be missing, including the window, and any gap gives null; location() turns
    // that into an empty string.
    QQuickItem* root = window ? appRootItem(window->contentItem()) : nullptr;
    QObject* appRoot = root ? root->property("appRoot").value<QObject*>() : nullptr;
    return appRoot ? appRoot->property("router").value<QObject*>() : nullptr;
}

QString InProcessApp::location(QQuickWindow* window) {
    QObject* found = router(window);
    return found ? found->property("location").toString() : QString();
}

}  // namespace tavix::e2e
