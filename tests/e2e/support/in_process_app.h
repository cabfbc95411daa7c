#pragma once

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace tavix::e2e {

// The first item of that object name that a user could see, searched through
// the visual tree and the object tree (pages made by loaders hang in both).
QQuickItem* findVisible(QObject* root, const QString& name);

// Starts the app's own QML entry (what the host loads) inside the test
// process, in a throw-away home: HOME, the XDG folders, the data and config
// folders all point into a temporary folder, the backend address is the
// given one, and secrets stay in memory so a run never reaches a real
// keyring. In-process, a test can find items by name and send real mouse and
// key events to the real window.
class InProcessApp {
public:
    explicit InProcessApp(const QString& backendUrl);
    ~InProcessApp();
    InProcessApp(const InProcessApp&) = delete;
    InProcessApp& operator=(const InProcessApp&) = delete;

    bool isValid() const { return m_root.isValid(); }
    QString configDir() const { return m_configDir; }
    QString dataDir() const { return m_dataDir; }

    // The stores the host would register, read afresh from the config folder
    // (call again before a second start).
    void registerStores();
    // Null when the entry did not load.
    std::unique_ptr<QQmlApplicationEngine> start();

    static QQuickWindow* windowOf(const QQmlApplicationEngine& engine);
    // Waits until an item of that name shows; null at the deadline.
    static QQuickItem* waitForItem(QQuickWindow* window, const QString& name, int timeoutMs = 30'000);
    // A real click in the middle of the item.
    static void click(QQuickWindow* window, QQuickItem* item);
    // Waits until the item stops moving (a page transition has ended).
    static void waitUntilSettled(QQuickItem* item);
    // Clicks into a text field and types into it; false when the field does
    // not end with the text afterwards.
    static bool type(QQuickWindow* window, QQuickItem* field, const QString& text);
    // Saves a picture of the window among the test artefacts; returns its path.
    static QString screenshot(QQuickWindow* window, const QString& name);
    // A key pressed and let go at once, as a quick finger does: no event of
    // the app runs between the two. QTest's keyClick runs the event loop in
    // between, and on a loaded machine that turn can outlast a long press,
    // so a tap on a TV card came out as its long press.
    static void tapKey(QQuickWindow* window, int key);
    // waitForItem, and when the item does not show, a test failure naming it
    // with a picture of the window ("<screenshotPrefix>-no-<name>").
    static QQuickItem* requireItem(QQuickWindow* window, const QString& name, const QString& screenshotPrefix,
                                   int timeoutMs = 30'000);

    // Whether the home route shows the main shell (its gate has let it through).
    static bool homeShown(QQuickWindow* window);
    // Images named `name` below `under` that are visible, inside the window and
    // loaded (Image.Ready): what a screenshot will show as pictures.
    static int readyImages(QQuickItem* under, const QString& name);
    // The first column of the first row `sql` gives in the SQLite file (read
    // only), or an empty text.
    static QString firstDatabaseValue(const QString& file, const char* sql);
    // The item below `item` that holds the app root (the app's own QML root).
    static QQuickItem* appRootItem(QQuickItem* item);
    // The app's router in that window, or null before the app root is made.
    static QObject* router(QQuickWindow* window);
    // The address of the router's top page ("" without a router).
    static QString location(QQuickWindow* window);

    // What a newcomer types on the way in: the account, the first profile's
    // name and its panel source.
    struct Newcomer {
        QString email;
        QString password;
        QString profileName;
        QString panelUrl;
        QString panelUsername;
        QString panelPassword;
    };
    // Disclaimer, sign-in, the profile wizard with the panel as its source,
    // then the boot sync (its recap closed) until the home route shows. False,
    // with a test failure and a picture of the window, at the first step that
    // does not come; each step waits up to `stepMs`, the sync up to `syncMs`.
    static bool onboard(QQuickWindow* window, const Newcomer& newcomer, const QString& screenshotPrefix,
                        int stepMs, int syncMs);

private:
    QTemporaryDir m_root;
    QString m_configDir;
    QString m_dataDir;
};

}  // namespace tavix::e2e
