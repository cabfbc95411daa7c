// Search as you type over the generated 300k-row catalogue (three sources,
// accented names): the local leg of each keystroke as the search page runs it
// without a type filter (the name search, its films and series grouped by
// title, the grouped live search, hidden channels and the kids rule dropped,
// guide entries of live rows hydrated from a day of hourly programmes per live
// row). Target: p95 <= 10 ms per keystroke.
//
// Each benchmark types one sequence again and again and reports the p50 and
// p95 of its keystrokes that search (two characters or more); its Time is
// that of a whole sequence, all its keystrokes one after the other; the /kids variants run it for a kids
// profile (age 12), whose name search adds the catalogue's kids rule. The work runs on the database thread,
// so the run length is counted in real time. Hidden channels are one film and one live category of each
// source, known before the keystroke as the page knows them.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>
#include <algorithm>
#include <optional>
#include <vector>

#include "base/time/local_time_zone.h"
#include "core/epg/xmltv_parser.h"
#include "core/search/search_local_leg.h"
#include "core/search/search_notifier.h"
#include "core/search/search_results.h"

#include "bench_catalogue.h"

namespace {

using namespace tavix_bench;
using tavix::Channel;

struct Sequence {
    const char* name;
    QStringList keystrokes;
};

const std::vector<Sequence>& sequences() {
    static const std::vector<Sequence> all{
        // No word of the catalogue starts with "ne": the name search falls
        // through to its fill-up stage on every keystroke.
        {"news", {QStringLiteral("n"), QStringLiteral("ne"), QStringLiteral("new"), QStringLiteral("news")}},
        // A word in a sixth of all names.
        {"common_word",
         {QStringLiteral("n"), QStringLiteral("ni"), QStringLiteral("nig"), QStringLiteral("nigh"),
          QStringLiteral("night")}},
        // A number held by 15 rows, its prefixes by thousands.
        {"rare_word",
         {QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("123"), QStringLiteral("1234"),
          QStringLiteral("12345")}},
        {"accented",
         {QStringLiteral("c"), QStringLiteral("ch"), QStringLiteral("châ"), QStringLiteral("chât"),
          QStringLiteral("châte"), QStringLiteral("château"), QStringLiteral("château n"),
          QStringLiteral("château noë"), QStringLiteral("château noël")}},
    };
    return all;
}

// The live rows get a guide id and a day of hourly programmes from two hours
// ago, so that the live results' programmes are read from a real guide.
Catalogue& catalogueWithGuide() {
    static Catalogue* guided = [] {
        Catalogue& c = catalogue();
        QCoro::waitFor(
            c.db->execute(QStringLiteral("UPDATE local_channels SET tvg_id = id WHERE type = 'live'")));
        const qint64 hour = 3600;
        const qint64 first = (QDateTime::currentSecsSinceEpoch() / hour - 2) * hour;
        std::vector<tavix::LocalEpgProgramsCompanion> programmes;
        const auto store = [&] {
            QCoro::waitFor(c.epg->bulkUpsert(std::move(programmes)));
            programmes.clear();
        };
        for (int i = 0; i < kRows; ++i) {
            if (i % 10 < 8)
                continue;  // the live rows of the catalogue
            const QString source = kSources[i % 3];
            const QString tvgId = QStringLiteral("c%1").arg(i);
            for (int h = 0; h < 24; ++h) {
                const QDateTime start = QDateTime::fromSecsSinceEpoch(first + h * hour, Qt::UTC);
                programmes.push_back(tavix::LocalEpgProgramsCompanion::insert(
                    tavix::XmltvParser::programId(source, tvgId, start.toMSecsSinceEpoch()), source, tvgId,
                    QStringLiteral("Programme %1").arg(h), start, start.addSecs(hour)));
            }
            if (programmes.size() >= 50000)
                store();
        }
        store();
        QCoro::waitFor(c.db->analyzeTables());
        return &c;
    }();
    return *guided;
}

QSet<QString> hiddenIds(Catalogue& c) {
    static const QSet<QString> ids = [&c] {
        QSet<QString> found;
        for (const QString& source : kSources) {
            for (const QString& type : {QStringLiteral("movie"), QStringLiteral("live")}) {
                const auto rows = QCoro::waitFor(c.db->select(
                    QStringLiteral("SELECT channel_id FROM local_channel_categories WHERE category_id = ?"),
                    {categoryId(source, type, 0)}));
                for (const auto& row : rows)
                    found.insert(row.value(QStringLiteral("channel_id")).toString());
            }
        }
        return found;
    }();
    return ids;
}

// What the search page does for one keystroke with no type filter once its
// local leg has read its inputs: that leg, through the page's own function
// (with a cancel token, so its reads go through the reader's interrupter as
// the page's do), and the merge the page publishes when the leg ends before
// the server's answer.
QCoro::Task<QList<Channel>> localLeg(Catalogue& c, QString text, std::optional<qint64> kidsAge,
                                     QSet<QString> hidden) {
    tavix::SearchLocalInputs inputs{.channels = c.channels,
                                    .epg = c.epg,
                                    .clock = c.clock,
                                    .sourceIds = kSources,
                                    .kidsAge = kidsAge,
                                    .hiddenChannelIds = std::move(hidden)};
    auto searching =
        tavix::searchLocalResults(std::move(inputs), text.trimmed(), std::nullopt, tavix::CancelToken());
    const QList<Channel> local = co_await searching;
    co_return tavix::mergeSearchResults(local, {});
}

double percentile(const std::vector<double>& sorted, double fraction) {
    return sorted[std::min(sorted.size() - 1, static_cast<size_t>(sorted.size() * fraction))];
}

void BM_SearchAsYouType(benchmark::State& state, size_t sequenceIndex, std::optional<qint64> kidsAge) {
    Catalogue& c = catalogueWithGuide();
    const Sequence& sequence = sequences()[sequenceIndex];
    const QSet<QString> hidden = hiddenIds(c);
    std::vector<double> samples;
    double results = 0;
    for (auto _ : state) {
        for (const QString& keystroke : sequence.keystrokes) {
            // The page searches nothing for a single character: such a
            // keystroke costs nothing and is left out of the percentiles.
            if (keystroke.trimmed().size() < tavix::SearchNotifier::kMinimumQueryLength)
                continue;
            QElapsedTimer timer;
            timer.start();
            const QList<Channel> shown = QCoro::waitFor(localLeg(c, keystroke, kidsAge, hidden));
            samples.push_back(timer.nsecsElapsed() / 1e6);
            results += shown.size();
            benchmark::DoNotOptimize(shown.size());
        }
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) {
        state.counters["p50_ms"] = percentile(samples, 0.5);
        state.counters["p95_ms"] = percentile(samples, 0.95);
        state.counters["results"] = results / static_cast<double>(samples.size());
    }
}

void registerAll() {
    for (size_t i = 0; i < sequences().size(); ++i) {
        const std::string name = std::string("BM_SearchAsYouType/") + sequences()[i].name;
        benchmark::RegisterBenchmark(name.c_str(), BM_SearchAsYouType, i, std::nullopt)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(1.0);
        benchmark::RegisterBenchmark((name + "/kids").c_str(), BM_SearchAsYouType, i,
                                     std::optional<qint64>(12))
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(1.0);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // As the app does at its start.
    tavix::pinLocalTimeZone();
    // Results come back through the event loop.
    QCoreApplication app(argc, argv);
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The catalogue is a few hundred megabytes: its folder goes with it.
    dropCatalogue();
    return 0;
}
