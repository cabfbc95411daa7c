// The stand-in backend's PIN check compares the whole hash, so a wrong first
// digit, a wrong last digit and the right PIN take the same time: the time
// of an answer does not tell how much of a guess was right. The three
// figures should agree within noise.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "base/time/local_time_zone.h"
#include "fakes/backend/fake_backend.h"
#include "fakes/backend/fake_profile_routes.h"
#include "fakes/backend/fake_source_routes.h"

namespace {

struct PinWorld {
    PinWorld() : sources(backend), profiles(backend, sources) {
        const QString account =
            backend.addAccount(QStringLiteral("bench@example.com"), QStringLiteral("pw-bench1"));
        profileId = backend.addProfile(account, QStringLiteral("Bench"));
        profiles.setPin(profileId, QStringLiteral("4821"));
    }
    tavix::fakes::FakeBackend backend;
    tavix::fakes::FakeSourceRoutes sources;
    tavix::fakes::FakeProfileRoutes profiles;
    QString profileId;
};

PinWorld& world() {
    static PinWorld instance;
    return instance;
}

void checkPin(benchmark::State& state, const char* pin) {
    PinWorld& w = world();
    const QString guess = QString::fromLatin1(pin);
    for (auto _ : state)
        benchmark::DoNotOptimize(w.profiles.checkPin(w.profileId, guess));
}

void BM_PinWrongFirstDigit(benchmark::State& state) {
    checkPin(state, "9821");
}
void BM_PinWrongLastDigit(benchmark::State& state) {
    checkPin(state, "4829");
}
void BM_PinRight(benchmark::State& state) {
    checkPin(state, "4821");
}

BENCHMARK(BM_PinWrongFirstDigit);
BENCHMARK(BM_PinWrongLastDigit);
BENCHMARK(BM_PinRight);

}  // namespace

int main(int argc, char** argv) {
    // As the app does at its start.
    tavix::pinLocalTimeZone();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
