/*
 * Drives the memory pressure monitor from start to signal and checks the log entry that pressure
 * leaves behind. One test gives it a path it cannot open, one uses the kernel's own pressure file
 * where that is writable, and one hands it a descriptor directly. In that last case data flows
 * from a TCP sender through the receiving socket into the monitor, whose Qt signal is counted by a
 * spy.
 */
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "base/logging/app_logger.h"
#include "base/platform/memory_pressure_monitor.h"
#include "core/shell/lifecycle_log.h"
#include "message_capture.h"

namespace tavix {
namespace {

TEST(MemoryPressureMonitor, WithoutPressureInformationItSaysSoOnceAndStaysIdle) {
    QTemporaryDir dir;
    test::MessageCapture console;
    MemoryPressureMonitor monitor;
    // The pressure subdirectory is never created inside the fresh temporary directory, so there is
    // no such file to open.
    const QString missing = dir.filePath(QStringLiteral("pressure/memory"));
    EXPECT_FALSE(monitor.start(missing));
    EXPECT_FALSE(monitor.isWatching());
    EXPECT_TRUE(monitor.problem().startsWith(missing)) << monitor.problem().toStdString();
    EXPECT_EQ(console.linesWith(QStringLiteral("[app] memory pressure is not watched (")).size(), 1);
}

TEST(MemoryPressureMonitor, ArmsATriggerOnTheKernelsPressureFile) {
    const QString file = MemoryPressureMonitor::defaultPressureFile();
    if (!QFileInfo(file).isWritable())
        GTEST_SKIP() << "this kernel or container gives no writable " << file.toStdString();
    MemoryPressureMonitor monitor;
    EXPECT_TRUE(monitor.start()) << monitor.problem().toStdString();
    EXPECT_TRUE(monitor.isWatching());
}

// A connected pair of plain loopback TCP sockets (no Qt socket reads them).
struct LoopbackPair {
    int sender = -1;
    int receiver = -1;

    LoopbackPair() {
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        // Port 0, left by the zeroed address, lets the kernel choose a free port. getsockname then
        // writes that port back into address, which the connect below depends on.
        if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(listener, 1) != 0 ||
            ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ::close(listener);
            return;
        }
        sender = ::socket(AF_INET, SOCK_STREAM, 0);
        // The kernel completes the handshake through the listen backlog, so connect returns before
        // accept is called and one thread can do both.
        if (::connect(sender, reinterpret_cast<sockaddr*>(&address), length) == 0)
            receiver = ::accept(listener, nullptr, nullptr);
        ::close(listener);
    }
    // Closes only the sender. The receiver's descriptor is handed to the monitor, and a second
    // close here could hit an unrelated descriptor that reused the number.
    ~LoopbackPair() {
        if (sender >= 0)
            ::close(sender);
    }
};

// A kernel trigger reports as POLLPRI; urgent TCP data is the other thing
// that does, so a loopback connection stands in for the pressure file.
TEST(MemoryPressureMonitor, EachReportedStallSignalsPressureOnce) {
    LoopbackPair pair;
    ASSERT_GE(pair.receiver, 0);

    MemoryPressureMonitor monitor;
    QSignalSpy pressure(&monitor, &MemoryPressureMonitor::pressure);
    monitor.watchDescriptor(pair.receiver);  // the monitor closes it
    EXPECT_FALSE(pressure.wait(200)) << "no stall, no signal";

    for (int stall = 1; stall <= 2; ++stall) {
        const char urgent = 'x';
        ASSERT_EQ(::send(pair.sender, &urgent, 1, MSG_OOB), 1);
        ASSERT_TRUE(pressure.wait(5000));
        // The spy keeps earlier signals, so the total must be 1 after the first stall and 2 after
        // the second.
        EXPECT_EQ(pressure.size(), stall);
        // What the kernel does once it has reported a window: the condition ends.
        char read = 0;
        // Reading the urgent byte ends the POLLPRI condition, so the next round's signal can only
        // come from its own send.
        ASSERT_EQ(::recv(pair.receiver, &read, 1, MSG_OOB), 1);
    }
}

TEST(MemoryPressureMonitor, PressureIsLoggedAsTheAppsWarning) {
    AppLogger logger;
    logMemoryPressure(logger);
    const QList<LogEntry> entries = logger.entries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].tag(), QStringLiteral("app"));
    EXPECT_EQ(entries[0].level(), LogLevel::Warning);
    EXPECT_EQ(entries[0].message(), QStringLiteral("Memory pressure signal — clearing image cache"));
}

}  // namespace
}  // namespace tavix
