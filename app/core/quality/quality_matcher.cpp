/*
 * Guesses a quality label from the texts of a copy, ranks such labels and picks one copy out of a
 * list. The pick works through ever weaker criteria: the remembered id, the remembered label, the
 * preferred family, then the best overall. Each candidate's label, tag and rank are computed once
 * into a Scored record, and the later steps compare those records through bestOf. Guessing relies
 * on the order of its tests, because several quality words contain shorter ones.
 */
#include "core/quality/quality_matcher.h"

#include <vector>

#include "core/quality/language_tag.h"

namespace tavix {

namespace {

bool isAsciiUpper(QChar c) {
    return c.unicode() >= 'A' && c.unicode() <= 'Z';
}

// `word` somewhere in `subject` with no A-Z letter right before or after it;
// digits, blanks, punctuation and other letters separate.
bool containsStandalone(const QString& subject, QLatin1StringView word) {
    qsizetype from = 0;
    while (true) {
        const qsizetype at = subject.indexOf(word, from);
        if (at < 0)
            return false;
        const qsizetype end = at + word.size();
        // Only A-Z is checked, so the subject must be upper-cased beforehand, as resolveQuality
        // does.
        const bool freeBefore = at == 0 || !isAsciiUpper(subject.at(at - 1));
        const bool freeAfter = end == subject.size() || !isAsciiUpper(subject.at(end));
        if (freeBefore && freeAfter)
            return true;
        // A rejected hit doesn't end the search: in "HDR HD" the first "HD" fails because of the
        // "R" after it, and the second one is found.
        from = at + 1;
    }
}

bool contains(const QString& subject, QLatin1StringView word) {
    return subject.contains(word);
}

QString fourKLabel(const QString& subject) {
    // The tests run from specific to general. Dolby Vision wins over any HDR word also present,
    // and "HDR10+" must be tried before "HDR10" and "HDR", which are both contained in it.
    if (contains(subject, QLatin1StringView("DOLBY VISION")) ||
        contains(subject, QLatin1StringView("DOLBY VIS")) ||
        containsStandalone(subject, QLatin1StringView("DV")))
        return QStringLiteral("4K DV");
    if (contains(subject, QLatin1StringView("HDR10+")))
        return QStringLiteral("4K HDR10+");
    if (contains(subject, QLatin1StringView("HDR10")))
        return QStringLiteral("4K HDR10");
    if (contains(subject, QLatin1StringView("HDR")))
        return QStringLiteral("4K HDR");
    return QStringLiteral("4K");
}

// What the choice compares, worked out once per candidate.
struct Scored {
    // Position in the candidate list, used to get back to the full candidate.
    int index;
    QString label;
    QString enriched;
    int rank;
    int languageOrder;
};

Scored scoredOf(const QualityCandidate& candidate, int index) {
    const std::optional<QString> tag = candidate.languageTag();
    QString label = candidate.label();
    QString enriched = enrichedQualityLabel(label, tag);
    // The enriched label and the rank must be taken before label is moved into the result below.
    const int rank = qualityRank(label);
    return Scored{index, std::move(label), std::move(enriched), rank, languageTagOrder(tag)};
}

// Language order, then the display name by character codes.
bool tieBreakBefore(const Scored& a, const Scored& b, const QList<QualityCandidate>& candidates) {
    if (a.languageOrder != b.languageOrder)
        return a.languageOrder < b.languageOrder;
    return candidates[a.index].displayName() < candidates[b.index].displayName();
}

// Walk in list order: a lower rank, or an equal rank that the tie-break puts
// strictly first, replaces the kept one; a full tie keeps the earlier.
template <typename Accept>
const Scored* bestOf(const std::vector<Scored>& scored, const QList<QualityCandidate>& candidates,
                     bool useRank, Accept accept) {
    // Points into scored, so the result holds only while that vector is left unchanged; null means
    // no record was accepted.
    const Scored* best = nullptr;
    for (const Scored& s : scored) {
        if (!accept(s))
            continue;
        if (!best) {
            best = &s;
            continue;
        }
        // With ranks in use, language and name matter only between equal ranks: a "4K" copy
        // without a tag beats a "1080p" copy tagged "VF".
        if (useRank && s.rank != best->rank) {
            if (s.rank < best->rank)
                best = &s;
            continue;
        }
        if (tieBreakBefore(s, *best, candidates))
            best = &s;
    }
    return best;
}

// Empty text counts as absent. QualityCandidate::quality is a plain QString, so it reaches
// resolveQuality as an optional that is set even when the text is empty.
bool present(const std::optional<QString>& text) {
    return text && !text->isEmpty();
}

}  // namespace

QString resolveQuality(const std::optional<QString>& quality, const QString& name, const QString& groupTitle,
                       const QStringList& extraTexts) {
    if (present(quality))
        return *quality;
    QString subject;
    const auto add = [&subject](const QString& part) {
        if (part.isEmpty())
            return;
        // The blank keeps neighbouring parts from fusing: "Film HD" followed by "Sport" would
        // otherwise read "HDSPORT", and the standalone test for "HD" would fail.
        if (!subject.isEmpty())
            subject.append(QLatin1Char(' '));
        subject.append(part);
    };
    add(name);
    add(groupTitle);
    for (const QString& extra : extraTexts)
        add(extra);
    if (subject.isEmpty())
        return QString();
    // The searches below are case-sensitive and use upper-case words.
    subject = subject.toUpper();

    // Resolution at this level outranks the codec, so "Film 4K HEVC" becomes "4K", while "Film
    // 1080p HEVC" becomes "HEVC" because that test comes before the 1080 one.
    if (contains(subject, QLatin1StringView("4K")) || contains(subject, QLatin1StringView("UHD")) ||
        contains(subject, QLatin1StringView("2160P")))
        return fourKLabel(subject);
    if (contains(subject, QLatin1StringView("HEVC")) || contains(subject, QLatin1StringView("X265")))
        return QStringLiteral("HEVC");
    if (contains(subject, QLatin1StringView("FHD")) || contains(subject, QLatin1StringView("1080P")) ||
        contains(subject, QLatin1StringView("1080")))
        return QStringLiteral("1080p");
    // "HD" must stand alone, or the "HD" inside "HDR" would make a copy 720p. "FHD" has already
    // returned above.
    if (containsStandalone(subject, QLatin1StringView("HD")) || contains(subject, QLatin1StringView("720P")))
        return QStringLiteral("720p");
    if (containsStandalone(subject, QLatin1StringView("SD")))
        return QStringLiteral("SD");
    return QString();
}

int qualityRank(const QString& label) {
    if (label == QLatin1String("4K DV"))
        return 1;
    if (label == QLatin1String("4K HDR10+"))
        return 2;
    if (label == QLatin1String("4K HDR10"))
        return 3;
    if (label == QLatin1String("4K HDR"))
        return 4;
    // Takes plain "4K" and any longer text not matched exactly above, so the exact 4K labels must
    // be tested before this prefix.
    if (label.startsWith(QLatin1String("4K")))
        return 5;
    if (label == QLatin1String("HEVC"))
        return 6;
    if (label.startsWith(QLatin1String("1080p")))
        return 7;
    if (label.startsWith(QLatin1String("720p")))
        return 8;
    if (label == QLatin1String("SD"))
        return 9;
    return 10;
}

bool matchesQualityFamily(const std::optional<QString>& preferred, const QString& label) {
    if (!present(preferred))
        return false;
    if (label == *preferred)
        return true;
    // The three base names widen to longer labels: "4K" also accepts "4K HDR10". A more specific
    // preference such as "4K HDR10", or one like "HEVC", is met only by the exact comparison
    // above.
    if (*preferred == QLatin1String("4K"))
        return label.startsWith(QLatin1String("4K"));
    if (*preferred == QLatin1String("1080p"))
        return label.isEmpty() || label.startsWith(QLatin1String("1080p"));
    if (*preferred == QLatin1String("720p"))
        return label.startsWith(QLatin1String("720p"));
    return false;
}

std::optional<QString> QualityCandidate::languageTag() const {
    return extractLanguageTag(rawName.isEmpty() ? name : rawName);
}

// The raw name takes no part in the quality guess; it serves the language tag and the display
// name.
QString QualityCandidate::label() const {
    return resolveQuality(quality, name, groupTitle, extraTokens);
}

QString QualityCandidate::enrichedLabel() const {
    return enrichedQualityLabel(label(), languageTag());
}

const QString& QualityCandidate::displayName() const {
    return rawName.isEmpty() ? name : rawName;
}

std::optional<QualityCandidate> pickPreferredVariant(const QList<QualityCandidate>& candidates,
                                                     const std::optional<QString>& preferredQuality,
                                                     const std::optional<QString>& lastLabel,
                                                     const std::optional<QString>& lastVariantId) {
    // Past this point the list has at least one entry, which the last step relies on when it
    // dereferences its result.
    if (candidates.isEmpty())
        return std::nullopt;

    // An id that is no longer in the list is not an error; the choice falls through to the labels.
    // A hit returns before any candidate is scored.
    if (present(lastVariantId)) {
        for (const QualityCandidate& candidate : candidates) {
            if (candidate.id == *lastVariantId)
                return candidate;
        }
    }

    std::vector<Scored> scored;
    scored.reserve(size_t(candidates.size()));
    for (int i = 0; i < candidates.size(); ++i)
        scored.push_back(scoredOf(candidates[i], i));

    if (present(lastLabel)) {
        // Quality and language must both match here, and the first such copy in the list wins.
        for (const Scored& s : scored) {
            if (s.enriched == *lastLabel)
                return candidates[s.index];
        }
        // The remembered language may be gone, so only the quality is compared next: "4K HDR · VF"
        // is cut to "4K HDR". A label without a separator is used whole.
        const qsizetype separator = lastLabel->indexOf(kLabelSeparator);
        const QString qualityPart = separator < 0 ? *lastLabel : lastLabel->left(separator);
        // Equal labels have equal ranks, so ranking is switched off and language, then name,
        // decides.
        const Scored* sameQuality =
            bestOf(scored, candidates, false, [&](const Scored& s) { return s.label == qualityPart; });
        if (sameQuality)
            return candidates[sameQuality->index];
    }

    if (present(preferredQuality)) {
        // Rank decides inside the family: for a preferred "4K", a "4K HDR" copy (rank 4) beats a
        // plain "4K" one (rank 5). For "1080p", a copy with an empty label is accepted but ranks
        // 10, behind a real 1080p at 7.
        const Scored* inFamily = bestOf(scored, candidates, true, [&](const Scored& s) {
            return matchesQualityFamily(preferredQuality, s.label);
        });
        if (inFamily)
            return candidates[inFamily->index];
    }

    // Every record is accepted and the list is not empty, so best can't be null.
    const Scored* best = bestOf(scored, candidates, true, [](const Scored&) { return true; });
    return candidates[best->index];
}

}  // namespace tavix
