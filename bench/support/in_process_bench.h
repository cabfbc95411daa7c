#pragma once

// What the benchmarks that drive the app in-process (under an X display)
// share: printing, the machine's description, resident memory, items by
// name, frame times and a catalogue grown for the measurement.

#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QCoreApplication;
class QObject;
class QQmlApplicationEngine;
class QQuickItem;
class QQuickWindow;

namespace tavix::fakes {
class DevEnvironment;
class DevPictureServer;
}  // namespace tavix::fakes
namespace tavix::e2e {
class InProcessApp;
}

namespace tavix::bench {

// One line on the standard output, flushed.
void say(const QString& line);

// The catalogue size of a grown-world tool: "--rows N" (default 300,000, at
// least 1,000), with the tool's description for --help.
int catalogueRowsArgument(const QCoreApplication& app, const QString& description);

// The frames the window swapped, on one clock with the keys. Each is taken
// where the render loop emits it (the render thread, when there is one) with
// the time its synchronisation with the scene began: only a frame synchronised
// after a change can show it, and a swap of an older frame that reaches the
// main thread late must not count for it.
class SwapClock {
public:
    explicit SwapClock(QQuickWindow* window);
    double now() const { return double(m_clock.nsecsElapsed()) / 1e6; }
    // When the last frame was swapped; -1 before the first.
    double lastSwap() const { return m_lastSwap.load(); }
    // The last frame swapped took the scene as it stood at `since` or later.
    bool drawnSince(double since) const { return m_lastSwapSynced.load() >= since; }

private:
    QElapsedTimer m_clock;
    std::atomic<double> m_syncing{-1};
    std::atomic<double> m_lastSwapSynced{-1};
    std::atomic<double> m_lastSwap{-1};
};

// The app's router in the window.
QObject* routerOf(QQuickWindow* window);
// The app started again over a grown world with its home shown; empty, after
// a line saying what failed, when it did not get there.
struct StartedApp {
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow* window = nullptr;
    QObject* router = nullptr;
};
std::optional<StartedApp> startAtHome(tavix::e2e::InProcessApp& host);
// One arrow: from the key to the first frame swapped after the focus moved;
// none when the focus did not move within half a second.
std::optional<double> timedMove(QQuickWindow* window, const SwapClock& swaps, int key);
// The floor under every arrow: `times` repaints of the window as it stands,
// each from the request to the frame swapped after it. Any change on screen
// costs at least this on the renderer in use.
QList<double> timedRepaints(QQuickWindow* window, const SwapClock& swaps, int times);
// The floor under an arrow whose focus look fades in over 200 ms, as the
// screens' focus looks do: a one-pixel item of the window fades the same
// way, changed `times` times, each change as soon as the frame of the one
// before it is shown (as the arrows follow each other), so that it lands
// while the last fade still draws frames; from each change to the frame
// swapped after it, counted as the arrows are.
QList<double> timedFadingChanges(QQuickWindow* window, const SwapClock& swaps, int times);
// The floor under any design: the same window, every item hidden, repainted
// `times` times. What is left is the renderer clearing and presenting a
// window of this size. Hiding the items takes the keyboard focus away, so
// this comes last; the items are shown again afterwards.
QList<double> timedEmptyRepaints(QQuickWindow* window, const SwapClock& swaps, int times);
// The floor under any design that fades as the arrows follow each other: the
// fading pixel of timedFadingChanges in the window with every other item
// hidden. Like timedEmptyRepaints it takes the focus away, so it comes last.
QList<double> timedEmptyFadingChanges(QQuickWindow* window, const SwapClock& swaps, int times);
// "<what>: N frames, median, p95, max".
QString floorLine(const QString& what, const QList<double>& latencies);
// "<what>: N moves, median, p95, max; target p95 <= T ms: met/MISSED".
QString keyLine(const QString& what, const QList<double>& latencies, double targetMs);
// The value below which `share` (0..1) of `values` lie; 0 for none.
double percentile(QList<double> values, double share);
double median(QList<double> values);
QString cpuModel();
QString loadAverage();
// This process's resident memory, in MB.
double residentMb();
// Its part in file pages (the mapped catalogue, libraries), in MB: the
// kernel may drop them, the heap it cannot.
double residentFileMb();

// Like QTest::qWaitFor, without its 10 ms naps between looks: events are
// turned over as they come, and a 1 ms timer brings a look at least that often.
bool waitClosely(const std::function<bool()>& done, int timeoutMs);

// Every item of that object name below `root`, through the visual tree and
// the object tree (pages made by loaders hang in both).
QList<QQuickItem*> namedItems(QObject* root, const QString& name);
bool onScreen(QQuickWindow* window, QQuickItem* item);

// Times each frame from the start of its scene synchronisation to the end of
// its rendering (render thread or not), and reads the renderer's name.
class FrameTimes {
public:
    explicit FrameTimes(QQuickWindow* window);
    void record(bool on);
    // The frames recorded so far, emptied.
    QList<double> take();
    QString renderer() const;

private:
    mutable QMutex m_mutex;
    QElapsedTimer m_frame;
    bool m_recording = false;
    QList<double> m_samples;
    QString m_renderer;
};

// Says the "machine" (processor, cores, system, load) and "renderer" lines
// every report starts with.
void sayMachine(const FrameTimes& frames);

// "<what>: N frames, S % within B ms (p95, max); target >= T %: met/MISSED".
QString frameShareLine(const QString& what, const QList<double>& frames, double budgetMs, double shareTarget);

// What growCatalogue adds to a source: `rows` entries, half films, three in
// ten series and two in ten live channels, with TMDB ids beyond the panel's
// and posters on the dev picture server; the films spread over
// `filmCategories` new categories (none: no category links).
struct CatalogueGrowth {
    int rows = 300'000;
    int filmCategories = 0;
    // When set (0 or more): the first this many rows are the live channels
    // and the rest films and series five to three.
    int liveChannels = -1;
    // Live categories the live channels are spread over (none: no links).
    int liveCategories = 0;
};
// The ids of the film categories it made, in order.
QStringList growCatalogue(const QString& dataDir, const QString& sourceId,
                          const tavix::fakes::DevPictureServer& pictures, CatalogueGrowth growth);

// A small dev world (60 films, 12 series, 20 live channels) with the app
// onboarded once in-process (its first sync written, the home shown, then
// `settled` holding too), closed, and its catalogue grown: what the
// benchmarks start the app again over, signed in with no sync and no weekly
// maintenance due.
struct GrownWorld {
    std::unique_ptr<tavix::fakes::DevEnvironment> world;
    std::unique_ptr<tavix::e2e::InProcessApp> host;
    QString sourceId;
    QStringList filmCategories;
    ~GrownWorld();
};
// Null, after a line saying which step failed.
std::unique_ptr<GrownWorld> growWorld(const QString& name, CatalogueGrowth growth,
                                      const std::function<bool(QQuickWindow*)>& settled = {});

}  // namespace tavix::bench
