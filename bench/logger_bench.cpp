// Cost of writing to the app log (redaction included) and of the redaction
// helper alone, which also runs on every console line.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "base/logging/app_logger.h"
#include "base/logging/redaction.h"
#include "base/time/local_time_zone.h"

namespace {

const QString kPlainLine = QStringLiteral("GET /profiles/3/continue-watching/?limit=20 → 200 (143 ms)");
const QString kSecretLine = QStringLiteral(
    "GET http://panel.example:8080/player_api.php?username=bob&password=s3cr3t&action=get_live_streams "
    "Authorization: Bearer eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.abc → 401");

// Steady state of a long run: the buffer is full, so every append also drops
// the oldest entry.
void BM_AppendInfoToFullLogger(benchmark::State& state) {
    tavix::AppLogger logger;
    const QString& line = state.range(0) ? kSecretLine : kPlainLine;
    for (qsizetype i = 0; i < tavix::AppLogger::kMaxEntries; ++i) {
        logger.info(QStringLiteral("http"), line);
    }
    for (auto _ : state) {
        logger.info(QStringLiteral("http"), line);
    }
    benchmark::DoNotOptimize(logger.length());
    state.SetLabel(state.range(0) ? "with secrets" : "plain");
}
BENCHMARK(BM_AppendInfoToFullLogger)->Arg(0)->Arg(1);

void BM_RedactRequestLine(benchmark::State& state) {
    const QString& line = state.range(0) ? kSecretLine : kPlainLine;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tavix::redactSecrets(line));
    }
    state.SetBytesProcessed(state.iterations() * line.size() * qsizetype(sizeof(QChar)));
    state.SetLabel(state.range(0) ? "with secrets" : "plain");
}
BENCHMARK(BM_RedactRequestLine)->Arg(0)->Arg(1);

}  // namespace

int main(int argc, char** argv) {
    // As the app does at its start.
    tavix::pinLocalTimeZone();
    // The logger is a QObject that posts its feed to the event loop.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
