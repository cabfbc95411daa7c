/*
 * Runs the player inside the test process and walks it as a user would, through object names, key
 * presses and properties read by name. A fixture calls startWorld() or startApp(), then
 * startEngine(), then showWindow(); the helpers below use m_window unchecked, so they need that
 * order completed. Lookups go through findVisible(), so a hidden item counts as missing. The void
 * helpers report with fatal assertions, which leave only the helper itself: a caller that must not
 * go on has to check for the failure.
 */
#include "support/app_test_base.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

#include <sqlite3.h>

#include "data/local/app_database.h"
#include "fakes/backend/fake_backend.h"
#include "fakes/dev/dev_picture_server.h"

namespace tavix::e2e {

void AppTest::TearDown() {
    // The window belongs to the engine's root objects, so the plain pointer is cleared before the
    // engine deletes it. The engine then goes before m_app, whose destructor empties the platform
    // registry.
    m_window = nullptr;
    m_engine.reset();
    m_app.reset();
    m_world.reset();
}

void AppTest::startWorld(const fakes::DevEnvironmentOptions& options) {
    m_world = std::make_unique<fakes::DevEnvironment>(options);
    ASSERT_TRUE(m_world->start()) << m_world->errorString().toStdString();
    // Checked only when ffmpeg streams were asked for, so that an encoding problem is reported
    // here with its reason and not as a playback timeout later.
    if (options.media.useFfmpeg) {
        ASSERT_TRUE(m_world->media().isEncoded()) << m_world->media().problem().toStdString();
    }
    // A fatal failure in startApp() returns only to this point, so nothing that relies on a valid
    // app may follow it here unguarded.
    startApp(m_world->backendUrl());
}

void AppTest::startApp(const QString& backendUrl) {
    m_app = std::make_unique<InProcessApp>(backendUrl);
    ASSERT_TRUE(m_app->isValid());
}

void AppTest::startEngine() {
    m_engine = m_app->start();
    ASSERT_NE(m_engine, nullptr);
}

void AppTest::showWindow(QSize size) {
    // Null when the first root object is not a window. startEngine() must have succeeded, as the
    // engine is dereferenced here.
    m_window = InProcessApp::windowOf(*m_engine);
    ASSERT_NE(m_window, nullptr);
    // The default QSize is -1 x -1, which is not valid, so a call without a size keeps the size
    // the QML gave the window.
    if (size.isValid())
        m_window->resize(size);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window));
}

void AppTest::openWindow(QSize size) {
    // Without this guard a failed load would return here and showWindow() would dereference a null
    // engine.
    ASSERT_NO_FATAL_FAILURE(startEngine());
    showWindow(size);
}

void AppTest::onboard(const QString& profileName, const QString& shotPrefix) {
    // Needs startWorld(): after startApp() alone there is no m_world to take the account and panel
    // from. The values are matched to the newcomer's fields by position, so their order matters.
    ASSERT_TRUE(
        InProcessApp::onboard(m_window,
                              {m_world->demoEmail(), m_world->demoPassword(), profileName,
                               m_world->panelUrl(), m_world->panelUsername(), m_world->panelPassword()},
                              shotPrefix, kStepMs, kSyncMs));
}

std::string AppTest::shot(const char* name) const {
    return shot(QString::fromLatin1(name));
}

std::string AppTest::shot(const QString& name) const {
    return InProcessApp::screenshot(m_window, name).toStdString();
}

QQuickItem* AppTest::visible(const char* name) const {
    return visible(QString::fromLatin1(name));
}

QQuickItem* AppTest::visible(const QString& name) const {
    return findVisible(m_window->contentItem(), name);
}

QString AppTest::text(const char* name) const {
    // An item that has no text property also gives an empty string, so an empty result does not
    // prove that the item is missing.
    QQuickItem* item = visible(name);
    return item ? item->property("text").toString() : QString();
}

QQuickItem* AppTest::need(const char* name, int timeoutMs) const {
    return InProcessApp::requireItem(m_window, QString::fromLatin1(name), m_needPrefix, timeoutMs);
}

QString AppTest::focusedName() const {
    // Empty both when nothing has the focus and when the focused item has no object name.
    QQuickItem* item = m_window->activeFocusItem();
    return item ? item->objectName() : QString();
}

bool AppTest::focusInside(const char* name) const {
    return focusInside(QString::fromLatin1(name));
}

bool AppTest::focusInside(const QString& name) const {
    // Climbs the visual parents from the focused item, which itself counts as inside. With the
    // focus on a button in a row in "menu", the third look finds "menu".
    for (QQuickItem* item = m_window->activeFocusItem(); item; item = item->parentItem()) {
        if (item->objectName() == name)
            return true;
    }
    return false;
}

bool AppTest::waitForFocus(const QString& name) const {
    return QTest::qWaitFor([&] { return focusedName() == name; }, kStepMs);
}

bool AppTest::pressUntil(int key, const std::function<bool()>& done, int times) {
    // The trail starts afresh on each call, with the focus before the first key. Two presses from
    // a over b to c leave "a > b > c".
    m_walk = focusedName();
    // The condition is tested before each press, so nothing is pressed when it already holds, and
    // a key never follows once it is met.
    for (int step = 0; step < times && !done(); ++step) {
        QTest::keyClick(m_window, Qt::Key(key));
        QTest::qWait(m_keyPauseMs);
        // A row or list scrolling the focus into view decides where the next
        // key goes (the header takes Up only once the list is at its top):
        // on a slow machine the scroll outlasts the pause.
        if (QQuickItem* focused = m_window->activeFocusItem())
            InProcessApp::waitUntilSettled(focused);
        m_walk += QStringLiteral(" > ") + focusedName();
    }
    // The last press may take effect late, so the condition gets two more seconds without further
    // keys.
    return QTest::qWaitFor(done, 2000);
}

void AppTest::openFromSideMenu(int entry, const QString& noMenuShot) {
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Each round sends one Left and gives the menu a second to take the focus before the
            // next, so within kStepMs there are about thirty presses at most.
            QTest::keyClick(m_window, Qt::Key_Left);
            return QTest::qWaitFor([&] { return focusedName() == QLatin1String("main_shell_nav_0"); }, 1000);
        },
        kStepMs))
        << focusedName().toStdString() << " " << shot(noMenuShot);
    // The menu is entered at entry 0, so the number of Downs equals the entry: entry 2 takes two
    // and must end on main_shell_nav_2. The focus is checked before Return, so a lost key cannot
    // open the wrong page.
    for (int step = 0; step < entry; ++step)
        QTest::keyClick(m_window, Qt::Key_Down);
    ASSERT_TRUE(waitForFocus(QStringLiteral("main_shell_nav_%1").arg(entry)));
    QTest::keyClick(m_window, Qt::Key_Return);
}

QObject* AppTest::appRoot() const {
    QQuickItem* root = InProcessApp::appRootItem(m_window->contentItem());
    return root ? root->property("appRoot").value<QObject*>() : nullptr;
}

QObject* AppTest::router() const {
    return InProcessApp::router(m_window);
}

QString AppTest::location() const {
    return InProcessApp::location(m_window);
}

QVariantMap AppTest::topArguments() const {
    QObject* found = router();
    // The last element of the router's pages is the top page. A missing router, an empty stack or
    // a page without arguments all give an empty map.
    const QVariantList pages = found ? found->property("pages").toList() : QVariantList();
    return pages.isEmpty() ? QVariantMap() : pages.last().toMap().value("arguments").toMap();
}

bool AppTest::push(const QString& address, const QVariant& arguments) {
    // The call is made by name, so true means that the router has a push() taking these two
    // argument types and that it was called.
    QObject* found = router();
    return found &&
           QMetaObject::invokeMethod(found, "push", Q_ARG(QString, address), Q_ARG(QVariant, arguments));
}

QObject* AppTest::createViewModel(const QString& type) {
    // The root item is looked up here instead of through appRoot(), because the call needs the
    // item as its last argument as well as the object it carries.
    QQuickItem* rootItem = InProcessApp::appRootItem(m_window->contentItem());
    QObject* root = rootItem ? rootItem->property("appRoot").value<QObject*>() : nullptr;
    QObject* made = nullptr;
    if (!root || !QMetaObject::invokeMethod(root, "createViewModel", Q_RETURN_ARG(QObject*, made),
                                            Q_ARG(QString, type), Q_ARG(QVariantMap, QVariantMap()),
                                            Q_ARG(QObject*, rootItem)))
        return nullptr;
    return made;
}

QString AppTest::catalogueFile() const {
    return QDir(m_app->dataDir()).filePath(QLatin1String(AppDatabase::kFileName));
}

QString AppTest::catalogueValue(const char* sql) const {
    return InProcessApp::firstDatabaseValue(catalogueFile(), sql);
}

QStringList AppTest::catalogueColumn(const char* sql, const QString& bound) const {
    QStringList values;
    sqlite3* db = nullptr;
    // Read-only opening does not create a missing file, so a query made too early gives an empty
    // list and leaves no empty database behind.
    if (sqlite3_open_v2(catalogueFile().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        const QByteArray value = bound.toUtf8();
        // Only a null string skips the binding; an empty but non-null one is bound as empty text.
        // SQLite counts parameters from 1.
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
            (bound.isNull() || sqlite3_bind_text(statement, 1, value.constData(), int(value.size()),
                                                 SQLITE_TRANSIENT) == SQLITE_OK)) {
            while (sqlite3_step(statement) == SQLITE_ROW)
                values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        }
        // The statement goes before the connection, since sqlite3_close() refuses while one is
        // open. Both calls accept null, and a handle from a failed open must be closed too.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return values;
}

QString AppTest::profileId() const {
    return m_world->backend().profiles(m_world->demoAccountId()).first().toObject().value("id").toString();
}

int AppTest::pictureRequests(const QString& prefix) {
    // The set drops repeated fetches of one path: /pictures/a/1 twice and /pictures/a/2 once count
    // as 2 for the prefix "a/". The match is plain text, so "a" would also take in /pictures/ab.
    QSet<QString> paths;
    for (const fakes::RecordedRequest& request : m_world->pictures().server().requests()) {
        if (request.path.startsWith(QStringLiteral("/pictures/") + prefix))
            paths.insert(request.path);
    }
    return int(paths.size());
}

QQuickItem* AppTest::playerPage() const {
    return visible(QStringLiteral("playerScreen"));
}

bool AppTest::waitForPlayerTakingFirstQuality() {
    return QTest::qWaitFor(
        [&] {
            // The quality question may come late or not at all, so each poll looks for it again
            // and clicks it only when it is visible.
            if (QQuickItem* quality = visible("qualityRow0"))
                InProcessApp::click(m_window, quality);
            return playerPage() != nullptr;
        },
        kStepMs);
}

QObject* AppTest::session() const {
    QQuickItem* page = playerPage();
    return page ? page->property("viewModel").value<QObject*>() : nullptr;
}

double AppTest::shownSeconds() const {
    QObject* playing = session();
    // -1 means that there is no player session, which keeps it apart from a position of 0. A
    // position of 12500 ms gives 12.5.
    return playing ? playing->property("shownPositionMs").toDouble() / 1000.0 : -1;
}

bool AppTest::playingPicture() const {
    QObject* current = session();
    QQuickItem* video = visible(QStringLiteral("playerVideo"));
    return current && current->property("playing").toBool() && video &&
           video->property("pictureShown").toBool();
}

void AppTest::seekByKeys(QQuickItem* seekBar, int steps, bool showControls) {
    // The target is absolute, counted from the start of the stream with a second of slack: step 3
    // waits for 29 s. Playback should therefore begin near zero, or the early steps pass without
    // proving a seek.
    for (int step = 1; step <= steps; ++step) {
        if (showControls)
            QMetaObject::invokeMethod(session(), "showControlsAndResetTimer");
        // The focus is set again before each key, because Right acts on whichever item holds it at
        // that moment.
        seekBar->forceActiveFocus();
        QTest::keyClick(m_window, Qt::Key_Right);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownSeconds() >= step * 10 - 1; }, kStepMs))
            << "seek " << step << " ended at " << shownSeconds() << " s";
    }
}

QStringList AppTest::registeredChannels() const {
    QStringList channels;
    // Repeated starts of a channel stay in the list, and a request whose body has no channel_id
    // adds an empty string, so the length equals the number of start requests.
    for (const fakes::RecordedRequest& request :
         m_world->backend().requests(QStringLiteral("/streams/start")))
        channels
            << QJsonDocument::fromJson(request.body).object().value(QStringLiteral("channel_id")).toString();
    return channels;
}

void AppTest::leavePlayerToDetail(const char* stuckShot, bool focusPageFirst) {
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Once the route has changed, later polls send nothing and just wait for the page to
            // vanish. The 300 ms wait gives one Escape time to change the route before another is
            // sent.
            if (location() == QLatin1String("/player")) {
                if (QQuickItem* page = playerPage(); page && focusPageFirst)
                    page->forceActiveFocus();
                QTest::keyClick(m_window, Qt::Key_Escape);
                (void)QTest::qWaitFor([&] { return location() != QLatin1String("/player"); }, 300);
            }
            return playerPage() == nullptr;
        },
        kStepMs))
        << shot(stuckShot);
    QQuickItem* stack = visible(QStringLiteral("pageStack"));
    ASSERT_NE(stack, nullptr);
    // The player page can be gone while the stack still reports busy, so the address is checked
    // only after that ends.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stack->property("busy").toBool(); }, kStepMs));
    ASSERT_TRUE(location().startsWith(QLatin1String("/channel/"))) << location().toStdString();
}

}  // namespace tavix::e2e
