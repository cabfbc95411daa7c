// Catalogue parsing at provider scale: a 100k-entry m3u_plus playlist and
// Xtream listings of 100k films, 100k live channels and 20k series.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <cstring>

#include "base/text/search_fold.h"
#include "core/m3u/m3u_parser.h"
#include "core/m3u/m3u_v3_parser.h"
#include "core/sync/name_rules.h"
#include "core/xtream/xtream_payload_parser.h"
#include "fakes/xtream/fake_xtream_panel.h"

namespace {

using namespace tavix;

// Resident memory in MB from /proc/self/status ("VmRSS" or the peak "VmHWM").
double residentMb(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key)) {
            return line.mid(qsizetype(strlen(key)) + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
    }
    return 0;
}

// Starts a new peak: writing 5 to clear_refs resets VmHWM to the current size.
double resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) {
        clear.write("5");
    }
    return residentMb("VmRSS:");
}

QByteArray compact(const QJsonArray& a) {
    return QJsonDocument(a).toJson(QJsonDocument::Compact);
}

const XtreamPayload& payload() {
    static const XtreamPayload p = [] {
        QJsonArray vc, vs, sc, sl, lc, ls;
        fakes::FakeXtreamPanel::generate({7, 100000, 100000, 20000, 60}, vc, vs, sc, sl, lc, ls);
        return XtreamPayload{compact(vc), compact(vs), compact(sc), compact(sl), compact(lc), compact(ls)};
    }();
    return p;
}

const QString& playlist() {
    static const QString text = [] {
        QString out = QStringLiteral("#EXTM3U\n");
        const auto& p = payload();
        const QJsonArray live = QJsonDocument::fromJson(p.liveStreams).array();
        const QJsonArray films = QJsonDocument::fromJson(p.vodStreams).array();
        int n = 0;
        for (const QJsonArray* list : {&live, &films}) {
            for (const QJsonValue& v : *list) {
                if (n++ >= 100000) {
                    break;
                }
                const QJsonObject row = v.toObject();
                const QString id = row.value("stream_id").toVariant().toString();
                out += QStringLiteral(
                           "#EXTINF:-1 tvg-id=\"%1.%2\" tvg-name=\"%3\" "
                           "tvg-logo=\"http://img.example/logos/%1.png\" "
                           "group-title=\"%4\",%3\nhttp://provider.example:8080/%5/user/pass/%1.ts\n")
                           .arg(id, list == &live ? QStringLiteral("live") : QStringLiteral("vod"),
                                row.value("name").toString(),
                                list == &live ? QStringLiteral("FR| Sports") : QStringLiteral("Films 2024"),
                                list == &live ? QStringLiteral("live") : QStringLiteral("movie"));
            }
        }
        return out;
    }();
    return text;
}

void BM_M3uPlaylist100k(benchmark::State& state) {
    const QString& text = playlist();
    const double baseline = resetPeak();
    for (auto _ : state) {
        auto result = M3uV3Parser::parseV3(M3UParser::parse(text, 2026), QStringLiteral("src"));
        benchmark::DoNotOptimize(result.channels.size());
    }
    // Above what was resident before (the playlist text itself included there).
    state.counters["peak_over_baseline_MB"] = residentMb("VmHWM:") - baseline;
    state.counters["input_MB"] = double(text.toUtf8().size()) / 1e6;
}
BENCHMARK(BM_M3uPlaylist100k)->Unit(benchmark::kMillisecond)->Iterations(3);

// The phases of the playlist parse, to see where the time goes.
void BM_M3uLinesOnly(benchmark::State& state) {
    const QString& text = playlist();
    for (auto _ : state) {
        auto entries = M3UParser::parse(text, 2026);
        benchmark::DoNotOptimize(entries.size());
    }
}
BENCHMARK(BM_M3uLinesOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_M3uRowsOnly(benchmark::State& state) {
    const auto entries = M3UParser::parse(playlist(), 2026);
    for (auto _ : state) {
        auto result = M3uV3Parser::parseV3(entries, QStringLiteral("src"));
        benchmark::DoNotOptimize(result.channels.size());
    }
}
BENCHMARK(BM_M3uRowsOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

// One name rule (or the search fold) over the playlist's 100k names.
void BM_NameRule(benchmark::State& state) {
    const auto entries = M3UParser::parse(playlist(), 2026);
    const int rule = int(state.range(0));
    static const char* const kLabels[] = {"searchFold", "cleanDisplayName", "extractYearFromName",
                                          "extractQualityWithFormat", "extractLiveQualityTag"};
    state.SetLabel(kLabels[rule]);
    for (auto _ : state) {
        qsizetype total = 0;
        for (const auto& e : entries) {
            switch (rule) {
                case 0:
                    total += searchFold(e.name).size();
                    break;
                case 1:
                    total += NameRules::cleanDisplayName(e.rawName, 2026).size();
                    break;
                case 2:
                    total += NameRules::extractYearFromName(e.rawName, 2026).value_or(0);
                    break;
                case 3:
                    total += NameRules::extractQualityWithFormat(e.rawName, e.groupTitle).size();
                    break;
                default:
                    total += NameRules::extractLiveQualityTag(e.rawName).size();
                    break;
            }
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_NameRule)->Unit(benchmark::kMillisecond)->Iterations(3)->DenseRange(0, 4);

void BM_XtreamListings220k(benchmark::State& state) {
    const XtreamPayload& p = payload();
    const double baseline = resetPeak();
    for (auto _ : state) {
        auto result = XtreamPayloadParser::parseV3(p, QStringLiteral("src"), 2026);
        benchmark::DoNotOptimize(result.channels.size());
    }
    state.counters["peak_over_baseline_MB"] = residentMb("VmHWM:") - baseline;
    state.counters["input_MB"] =
        double(p.vodStreams.size() + p.liveStreams.size() + p.seriesList.size()) / 1e6;
}
BENCHMARK(BM_XtreamListings220k)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
