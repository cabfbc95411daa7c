// Cost of naming copies of a title: the quality label, language tag and
// enriched label of one copy (run for every copy on every picker and detail
// build), and the variant labels and preferred choice over 50 copies.
// Targets: one copy <= 10 us; 50 copies <= 0.5 ms for either.

#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <QStringList>
#include <vector>

#include "core/quality/language_tag.h"
#include "core/quality/quality_matcher.h"
#include "core/quality/variant_labels.h"

namespace {

using namespace tavix;

// Provider names as playlists write them: country prefixes between pipes,
// quality and codec words, language tags, accents, dots and brackets.
QStringList generatedNames(int count) {
    static const QStringList prefixes = {"", "|FR| ", "FR| ", "|EN| |4K| ", "[VIP] "};
    static const QStringList titles = {"Le Château",   "Amélie",     "Dune Part Two",
                                       "L'Été indien", "Spider-Man", "Les Misérables",
                                       "Oppenheimer",  "Ça",         "Top Gun Maverick"};
    static const QStringList qualities = {"",      " 4K",    " UHD HDR10+", " 2160p Dolby Vision",
                                          " FHD",  " 1080p", " HD",         " SD",
                                          " x265", " HEVC",  " HDR"};
    static const QStringList languages = {"",    " VF",   " VOSTFR", " MULTI", " TrueFrench",
                                          " VO", " (FR)", " FRENCH"};
    static const QStringList extras = {"", " AMZN", " NF", " WEB-DL", " BluRay.Remux", " [2021]", ".2023"};
    // The seed is fixed, so one build gets the same names on every run and its timings can be
    // compared from run to run.
    QRandomGenerator rng(11);
    QStringList names;
    names.reserve(count);
    // bounded() leaves out its upper limit, so the index stays within 0 to size - 1. The lists
    // must not be empty.
    const auto pick = [&rng](const QStringList& list) { return list.at(int(rng.bounded(list.size()))); };
    // The parts combine to 5 * 9 * 11 * 8 * 7 = 27720 different names, so a call for 100000 names
    // is bound to return repeats.
    for (int i = 0; i < count; ++i)
        names.append(pick(prefixes) + pick(titles) + pick(qualities) + pick(languages) + pick(extras));
    return names;
}

void BM_LabelTagAndEnrichedLabelPerCopy(benchmark::State& state) {
    // Built before the timed loop, so that making the names costs the measurement nothing.
    const QStringList names = generatedNames(100000);
    const QStringList categories = {QStringLiteral("Films 4K")};
    qsizetype i = 0;
    for (auto _ : state) {
        const QString& name = names.at(i);
        // The first argument is nullopt and the third is empty, which leaves the name and the
        // category list as the only input to work from.
        const QString label = resolveQuality(std::nullopt, name, QString(), categories);
        benchmark::DoNotOptimize(enrichedQualityLabel(label, extractLanguageTag(name)));
        // Wraps at the end of the list, because the library chooses the number of iterations and
        // it may exceed the number of names.
        i = (i + 1) % names.size();
    }
    // One iteration handles one name, so the reported items per second are copies per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LabelTagAndEnrichedLabelPerCopy);

// Cuts one flat list of names into consecutive slices, one for each set. With 64 sets of 50 it
// draws 3200 names, and copy 3 of set 2 gets name 2 * 50 + 3 = 103.
std::vector<QList<QualityCandidate>> candidateSets(int sets, int perSet) {
    const QStringList names = generatedNames(sets * perSet);
    // Sized up front, since the loop below indexes the sets rather than appending them.
    std::vector<QList<QualityCandidate>> out(static_cast<size_t>(sets));
    for (int s = 0; s < sets; ++s) {
        for (int c = 0; c < perSet; ++c) {
            QualityCandidate candidate;
            candidate.rawName = names.at(s * perSet + c);
            candidate.name = candidate.rawName;
            // The id is the position within the set: unique there, but repeated from one set to
            // the next.
            candidate.id = QString::number(c);
            candidate.extraTokens = {QStringLiteral("Films")};
            out[size_t(s)].append(candidate);
        }
    }
    return out;
}

// The labels and language tags are worked out while the entries are built, outside the timed loop,
// so the figure covers buildVariantLabels alone.
void BM_VariantLabelsOf50Copies(benchmark::State& state) {
    std::vector<QList<VariantLabelEntry>> sets;
    for (const QList<QualityCandidate>& candidates : candidateSets(64, 50)) {
        QList<VariantLabelEntry> entries;
        for (const QualityCandidate& c : candidates)
            entries.append(VariantLabelEntry{c.label(), c.languageTag(), c.rawName, QString()});
        sets.push_back(entries);
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(buildVariantLabels(sets[i]));
        // Going round 64 different sets keeps the figure from resting on one particular mix of
        // names.
        i = (i + 1) % sets.size();
    }
}
BENCHMARK(BM_VariantLabelsOf50Copies)->Unit(benchmark::kMicrosecond);

void BM_PickPreferredVariantOf50Copies(benchmark::State& state) {
    const std::vector<QList<QualityCandidate>> sets = candidateSets(64, 50);
    const std::optional<QString> preferred = QStringLiteral("1080p");
    // A remembered label that no copy has, so every rule runs.
    const std::optional<QString> lastLabel = QStringLiteral("720p \u00B7 VO");
    size_t i = 0;
    for (auto _ : state) {
        // The candidates go in as they are, so whatever the call derives from them is part of the
        // time. The last argument equals no candidate's id, as those run from "0" to "49".
        benchmark::DoNotOptimize(pickPreferredVariant(sets[i], preferred, lastLabel, QStringLiteral("gone")));
        i = (i + 1) % sets.size();
    }
}
BENCHMARK(BM_PickPreferredVariantOf50Copies)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
