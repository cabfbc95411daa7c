// The floor of the start-up benchmark: the least a Qt Quick window of this
// toolkit costs on this machine, a text and a Controls button in a window,
// built in the same tree with the same graphics choice as the app. At its
// first frame swapped it prints the line the app prints for its first page,
// so the benchmark reads both the same way.

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <atomic>
#include <cstdio>
#include <ctime>

namespace {

constexpr auto kScene = R"(
import QtQuick
import QtQuick.Controls.Basic

Window {
    width: 1280
    height: 800
    visible: true
    color: "#0B0D12"
    Column {
        anchors.centerIn: parent
        spacing: 12
        Text { text: "Tavix Player"; color: "#F4F5F8"; font.pixelSize: 56 }
        Button { text: "Continue" }
    }
}
)";

double monotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double residentMb() {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, status)) {
        if (std::sscanf(line, "VmRSS: %ld", &kb) == 1)
            break;
    }
    std::fclose(status);
    return double(kb) / 1024.0;
}

}  // namespace

int main(int argc, char* argv[]) {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(kScene);
    if (engine.rootObjects().isEmpty())
        return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!window)
        return 1;
    std::atomic_bool reported{false};
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&reported] {
            if (reported.exchange(true))
                return;
            const double at = monotonicMs();
            const double rss = residentMb();
            // One line, written at once, from whichever thread swaps.
            std::fprintf(stderr, "floor first frame on screen (monotonic %.3f ms, resident %.1f MB)\n", at,
                         rss);
            std::fflush(stderr);
        },
        Qt::DirectConnection);
    return app.exec();
}
