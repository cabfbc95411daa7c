// Catalogue parsing at provider scale: a 100k-entry m3u_plus playlist and
// Xtream listings of 100k films, 100k live channels and 20k series.
#include <benchmark/benchmark.h>

#include <qcoro/qcorotask.h>
#include <simdjson.h>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "base/text/search_fold.h"
#include "base/time/local_time_zone.h"
#include "core/m3u/m3u_parser.h"
#include "core/m3u/m3u_stream_reader.h"
#include "core/m3u/m3u_v3_parser.h"
#include "core/sync/name_rules.h"
#include "core/xtream/huge_page_hint.h"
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

// Floors of the playlist parse, timed on the same text in the same run so
// that a ratio to them can be read on a noisy machine.

// The bare scan: every line end, and in each info line every name="value"
// span and the last comma, found and nothing kept.
qsizetype scanFloor(QStringView text) {
    qsizetype found = 0;
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype end = text.indexOf(u'\n', at);
        if (end < 0) {
            end = text.size();
        }
        const QStringView line = text.sliced(at, end - at);
        if (line.startsWith(u"#EXTINF:")) {
            qsizetype pos = 0;
            for (qsizetype eq = line.indexOf(u"=\"", pos); eq >= 0; eq = line.indexOf(u"=\"", pos)) {
                const qsizetype close = line.indexOf(u'"', eq + 2);
                if (close < 0) {
                    break;
                }
                found += close - eq;
                pos = close + 1;
            }
            found += line.lastIndexOf(u',');
        }
        at = end + 1;
    }
    return found;
}

// The texts every row must own (id, raw and clean name, search key, stream,
// tvg id, logo: one copy each) in rows of today's layout, from entries
// already read: the heap and first-touch floor of the rows alone.
size_t rowStorageFloor(const QList<M3UEntry>& entries) {
    auto own = [](const QString& text) { return QString(text.constData(), text.size()); };
    std::vector<LocalChannelsCompanion> rows;
    rows.reserve(size_t(entries.size()));
    adviseHugePages(rows.data(), rows.capacity() * sizeof(LocalChannelsCompanion));
    const QString id(36, u'0');
    for (const M3UEntry& e : entries) {
        LocalChannelsCompanion& c = rows.emplace_back();
        c.id = own(id);
        c.rawName = own(e.rawName);
        c.cleanedName = own(e.name);
        c.searchName = std::optional<QString>(own(e.name));
        c.streamUrl = std::optional<QString>(own(e.streamUrl));
        c.tvgId = std::optional<QString>(own(e.tvgId));
        c.sourcePosterUrl = std::optional<QString>(own(e.logo));
    }
    return rows.size();
}

// The same texts without the rows around them: the heap floor alone.
size_t rowTextsFloor(const QList<M3UEntry>& entries) {
    auto own = [](const QString& text) { return QString(text.constData(), text.size()); };
    std::vector<QString> texts;
    texts.reserve(7 * size_t(entries.size()));
    adviseHugePages(texts.data(), texts.capacity() * sizeof(QString));
    const QString id(36, u'0');
    for (const M3UEntry& e : entries) {
        for (const QString* text : {&id, &e.rawName, &e.name, &e.name, &e.streamUrl, &e.tvgId, &e.logo})
            texts.push_back(own(*text));
    }
    return texts.size();
}

// The least time of three runs of `work`, in ms.
template <typename Work>
double bestOfThreeMs(Work work) {
    double best = 0;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(work());
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        best = run == 0 ? ms : std::min(best, ms);
    }
    return best;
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
    const QByteArray utf8 = text.toUtf8();
    state.counters["input_MB"] = double(utf8.size()) / 1e6;
    const auto entries = M3UParser::parse(text, 2026);
    state.counters["floor_scan_ms"] = bestOfThreeMs([&] { return scanFloor(text); });
    state.counters["floor_decode_ms"] = bestOfThreeMs([&] { return QString::fromUtf8(utf8).size(); });
    state.counters["floor_texts_ms"] = bestOfThreeMs([&] { return rowTextsFloor(entries); });
    state.counters["floor_rows_ms"] = bestOfThreeMs([&] { return rowStorageFloor(entries); });
}
BENCHMARK(BM_M3uPlaylist100k)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same playlist as downloaded (UTF-8 bytes), read and turned into rows
// as the sync does it on its worker: entries are never held together.
void BM_M3uPlaylistBytes100k(benchmark::State& state) {
    const QByteArray bytes = playlist().toUtf8();
    for (auto _ : state) {
        ParseWarnings warnings;
        M3uRowBuilder rows(QStringLiteral("src"));
        M3uStreamReader reader(2026, warnings, [&rows](M3UEntry&& entry) { rows.add(entry); });
        reader.feed(bytes);
        reader.finish();
        auto result = rows.take();
        benchmark::DoNotOptimize(result.channels.size());
    }
}
BENCHMARK(BM_M3uPlaylistBytes100k)->Unit(benchmark::kMillisecond)->Iterations(3);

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
    // Floor: the six replies parsed into simdjson documents, nothing read from them.
    state.counters["floor_json_ms"] = bestOfThreeMs([&] {
        size_t elements = 0;
        for (const QByteArray* reply : {&p.vodCategories, &p.vodStreams, &p.seriesCategories, &p.seriesList,
                                        &p.liveCategories, &p.liveStreams}) {
            simdjson::dom::parser parser;
            simdjson::dom::element root;
            if (parser.parse(reply->constData(), size_t(reply->size())).get(root) == simdjson::SUCCESS &&
                root.is_array())
                elements += simdjson::dom::array(root).size();
        }
        return elements;
    });
}
BENCHMARK(BM_XtreamListings220k)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same listings as a sync parses them: the three passes on worker threads,
// the caller waiting for their merged rows.
void BM_XtreamListings220kOnWorkers(benchmark::State& state) {
    const XtreamPayload& p = payload();
    // Measured per parse: each may run on other pool threads, whose heaps
    // keep what an earlier parse freed until the process trims them.
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double baseline = resetPeak();
        state.ResumeTiming();
        {
            auto result =
                QCoro::waitFor(XtreamPayloadParser::parseV3OnWorker(p, QStringLiteral("src"), 2026));
            benchmark::DoNotOptimize(result.channels.size());
            peak = std::max(peak, residentMb("VmHWM:") - baseline);
        }
    }
    state.counters["peak_over_baseline_MB"] = peak;
}
BENCHMARK(BM_XtreamListings220kOnWorkers)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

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
