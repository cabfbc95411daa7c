// GoogleTest entry for tests of Qt code: one application object for the run,
// so event loops, timers and coroutines work inside tests.

#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
