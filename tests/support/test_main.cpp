// GoogleTest entry for tests of Qt code: one application object for the run,
// so event loops, timers and coroutines work inside tests.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStandardPaths>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Tests never touch the user's own data, cache or settings folders.
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
