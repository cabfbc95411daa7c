#pragma once

// What the in-process programs share: a dev world (or a backend of the
// program's own), the app's own entry in a real window against it, the
// newcomer's way in, and the looks at the window and key presses the
// programs walk by. One app per process: each program starts its own.

#include <gtest/gtest.h>

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <string>

#include "fakes/dev/dev_environment.h"
#include "support/in_process_app.h"

namespace tavix::e2e {

class AppTest : public ::testing::Test {
public:
    // A step of the user's way, the boot sync, a stream's first picture
    // (over loopback with a software renderer): generous, never waited out
    // when things work.
    static constexpr int kStepMs = 30'000;
    static constexpr int kSyncMs = 180'000;
    static constexpr int kPlaybackMs = 60'000;

protected:
    // The app goes before the world it talks to and before anything a
    // program's fixture holds (a backend, a sound folder).
    void TearDown() override;

    // The dev world, its encoded streams when it serves them, and the app
    // against it (not started yet).
    void startWorld(const fakes::DevEnvironmentOptions& options);
    // The app against a backend of the program's own.
    void startApp(const QString& backendUrl);
    // The app's entry loaded; its window comes with showWindow().
    void startEngine();
    // The entry's window, resized when a size is given, exposed.
    void showWindow(QSize size = {});
    void openWindow(QSize size = {});
    // The newcomer's way in with the dev world's demo account and panel,
    // until the home shows.
    void onboard(const QString& profileName, const QString& shotPrefix);

    // A picture of the window among the test artefacts, for a failure message.
    std::string shot(const char* name) const;
    std::string shot(const QString& name) const;
    QQuickItem* visible(const char* name) const;
    QQuickItem* visible(const QString& name) const;
    // The text of the visible item of that name ("" without one).
    QString text(const char* name) const;
    // The item once it shows, else a failure with a picture named after
    // m_needPrefix.
    QQuickItem* need(const char* name, int timeoutMs = kStepMs) const;

    QString focusedName() const;
    // Whether the focused item lies inside an item of that name.
    bool focusInside(const char* name) const;
    bool focusInside(const QString& name) const;
    bool waitForFocus(const QString& name) const;
    // Presses `key` until `done` holds, at most `times` times, m_keyPauseMs
    // apart; the focus after each press goes into m_walk for the failure
    // message.
    bool pressUntil(int key, const std::function<bool()>& done, int times);
    // Left until the side menu has the keys (the home's first focus settles
    // in its own time), Down to its entry `entry`, Enter.
    void openFromSideMenu(int entry, const QString& noMenuShot);

    QObject* appRoot() const;
    QObject* router() const;
    // The address of the router's top page, and the arguments it was given.
    QString location() const;
    QVariantMap topArguments() const;
    // False when there is no router or it refused.
    bool push(const QString& address, const QVariant& arguments = {});
    // A view model the app's root makes, as a page would have it; null when
    // none was made.
    QObject* createViewModel(const QString& type);

    QString catalogueFile() const;
    // The first column of the first row, or of every row, of a query on the
    // catalogue file; `bound`, when given, is bound to ?1.
    QString catalogueValue(const char* sql) const;
    QStringList catalogueColumn(const char* sql, const QString& bound = {}) const;
    // The demo account's first profile.
    QString profileId() const;
    // The distinct pictures of the picture server's paths below
    // "/pictures/<prefix>" that the app fetched.
    int pictureRequests(const QString& prefix);

    QQuickItem* playerPage() const;
    // Waits for the player page; a station served in several qualities asks
    // which one first, and the first is taken.
    bool waitForPlayerTakingFirstQuality();
    // The player page's session (its view model), or null.
    QObject* session() const;
    double shownSeconds() const;
    // The engine plays and the video view has drawn a picture.
    bool playingPicture() const;
    // Right on the seek bar `steps` times, each time until the position
    // shown has moved ten seconds on; `showControls` brings the controls up
    // before each press (they may hide meanwhile on a loaded machine).
    void seekByKeys(QQuickItem* seekBar, int steps, bool showControls);
    // The channels the app registered its streams for, oldest first.
    QStringList registeredChannels() const;
    // Back until the player's page has gone and the stack is still; the
    // detail page it came from is on top again. `focusPageFirst` gives the
    // player page the keys before each Back. A second Back while its page
    // slides away would leave the detail page too, so Back goes out only
    // while the player is the current route.
    void leavePlayerToDetail(const char* stuckShot, bool focusPageFirst);

    std::unique_ptr<fakes::DevEnvironment> m_world;
    std::unique_ptr<InProcessApp> m_app;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow* m_window = nullptr;
    QString m_walk;
    int m_keyPauseMs = 40;
    QString m_needPrefix = QStringLiteral("e2e");
};

}  // namespace tavix::e2e
