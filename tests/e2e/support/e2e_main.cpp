// GoogleTest entry for the end-to-end tests: they run inside xvfb-run and talk
// to that X server, so the application object must be a GUI one on xcb.

#include <gtest/gtest.h>

#include <QGuiApplication>

#include "base/time/local_time_zone.h"

int main(int argc, char** argv) {
    // As the app does at its start.
    tavix::pinLocalTimeZone();
    // An inherited QT_QPA_PLATFORM=offscreen would hide the X server from the tests.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
