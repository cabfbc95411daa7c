/*
 * Builds the picker labels of a title's copies and makes equal ones distinguishable where the data
 * allows. Each copy starts with a basic label, then three refine passes run in a fixed order over
 * the same list. Each pass regroups the labels that still collide, checks whether its criterion
 * can separate a group, and rewrites that group's members. Labels that are already unique are left
 * alone, so extra text appears only where it is needed. Copies that no criterion separates keep
 * equal labels.
 */
#include "core/quality/variant_labels.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <optional>
#include <vector>

#include "core/quality/language_tag.h"

namespace tavix {

namespace {

// Longest residue in QChar units, the closing ellipsis included.
constexpr qsizetype kResidueMaxLength = 20;

const QRegularExpression& tokenSplitPattern() {
    static const QRegularExpression pattern(QStringLiteral("[\\s|\\[\\]()._\\-\u00B7]+"));
    return pattern;
}

// Quality, codec, dynamic-range and language words: the label shows them already.
const QRegularExpression& redundantTokenPattern() {
    static const QRegularExpression pattern(
        QStringLiteral(
            "^(FHD|UHD|HD|SD|LQ|HQ|4K|2160P|1080P|720P|480P|HEVC|X265|X264|H265|H264|HDR10\\+?|HDR|DV|"
            "SDR|TRUEFRENCH|VOSTFR|VOST|MULTI|VFF|VFQ|VFI|VF|VO)$"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

QStringList tokensOf(const QString& text) {
    return text.split(tokenSplitPattern(), Qt::SkipEmptyParts);
}

QSet<QString> upperTokenSet(const QString& text) {
    QSet<QString> set;
    for (const QString& token : tokensOf(text))
        set.insert(token.toUpper());
    return set;
}

// Upper-cased word sets of the raw names, built once per call: a group of n
// copies compares each member against the n-1 others.
class RawNameTokens {
public:
    // Keeps a reference to entries, so the list must outlive this object and keep its size and
    // order.
    explicit RawNameTokens(const QList<VariantLabelEntry>& entries)
        : entries_(entries), sets_(size_t(entries.size())) {}

    const QSet<QString>& of(int index) {
        // Filled on the first request for this index. The vector never grows afterwards, so
        // references handed out earlier stay valid.
        std::optional<QSet<QString>>& set = sets_[size_t(index)];
        if (!set)
            set = upperTokenSet(entries_[index].rawName);
        return *set;
    }

private:
    const QList<VariantLabelEntry>& entries_;
    std::vector<std::optional<QSet<QString>>> sets_;
};

// The member's own words that not every other copy of its group has, less
// the redundant ones; cut to 20 characters.
QString rawNameResidue(int member, const std::vector<int>& group, const QList<VariantLabelEntry>& entries,
                       RawNameTokens& tokens) {
    const QString& rawName = entries[member].rawName;
    std::optional<QSet<QString>> common;
    for (int other : group) {
        // Skips the member itself and copies with an identical raw name. Counting them would make
        // all of the member's words common and leave nothing to show.
        if (entries[other].rawName == rawName)
            continue;
        // Starts from the first differing copy's words and narrows them to those that all
        // differing copies share. For "Film Bonus" against "Film Long" and "Film", common ends as
        // {FILM} and "Bonus" is kept.
        if (!common)
            common = tokens.of(other);
        else
            common->intersect(tokens.of(other));
    }
    // No other raw name differs, so there is nothing to tell the member apart by.
    if (!common)
        return QString();
    QStringList kept;
    for (const QString& token : tokensOf(rawName)) {
        // Comparison ignores case, but the kept words retain their own spelling and order.
        if (common->contains(token.toUpper()) || redundantTokenPattern().match(token).hasMatch())
            continue;
        kept.append(token);
    }
    QString residue = kept.join(QLatin1Char(' ')).trimmed();
    if (residue.size() > kResidueMaxLength) {
        // Leaves room for the ellipsis: a 25-character residue is cut to 19 characters plus one.
        // Blanks at the cut are dropped so that the ellipsis follows a word directly.
        residue.truncate(kResidueMaxLength - 1);
        while (!residue.isEmpty() && residue.back().isSpace())
            residue.chop(1);
        residue.append(QChar(0x2026));
    }
    return residue;
}

// Indices with equal non-empty labels, groups of two or more, in the order
// each label first occurs.
std::vector<std::vector<int>> collisionGroups(const QStringList& labels) {
    QHash<QString, size_t> groupOf;
    std::vector<std::vector<int>> groups;
    for (int i = 0; i < labels.size(); ++i) {
        if (labels[i].isEmpty())
            continue;
        auto found = groupOf.constFind(labels[i]);
        if (found == groupOf.constEnd()) {
            // Stores the position in groups rather than a pointer, since push_back may move the
            // elements.
            groupOf.insert(labels[i], groups.size());
            groups.push_back({i});
        } else {
            groups[*found].push_back(i);
        }
    }
    // Must come after the loop: erasing shifts the positions stored in groupOf.
    std::erase_if(groups, [](const std::vector<int>& group) { return group.size() < 2; });
    return groups;
}

using Condition = std::function<bool(const std::vector<int>& group)>;
using Rewrite = std::function<QString(int member, const std::vector<int>& group, const QString& label)>;

void refine(QStringList& labels, const Condition& applies, const Rewrite& rewrite) {
    // The groups are computed once, before any rewrite. Labels that become equal during this pass
    // are therefore only noticed by the next one.
    for (const std::vector<int>& group : collisionGroups(labels)) {
        if (!applies(group))
            continue;
        for (int member : group) {
            QString rewritten = rewrite(member, group, labels[member]);
            // An empty rewrite keeps the old label, so refining never blanks a copy.
            if (!rewritten.isEmpty())
                labels[member] = std::move(rewritten);
        }
    }
}

template <typename Value>
int distinctCount(const std::vector<int>& group, const std::function<Value(int)>& valueOf) {
    // A linear search needs only equality, so no hash is required for values such as
    // std::optional.
    QList<Value> seen;
    for (int member : group) {
        const Value value = valueOf(member);
        if (!seen.contains(value))
            seen.append(value);
    }
    return int(seen.size());
}

}  // namespace

QStringList buildVariantLabels(const QList<VariantLabelEntry>& entries) {
    QStringList labels;
    labels.reserve(entries.size());
    // When both texts are empty the label stays empty to the end, because collisionGroups ignores
    // empty labels.
    for (const VariantLabelEntry& entry : entries)
        labels.append(!entry.quality.isEmpty() ? entry.quality : entry.alternateLabel);

    // A missing tag counts as a value of its own: two "1080p" copies, one tagged "VF" and one
    // untagged, become "1080p · VF" and "1080p".
    refine(
        labels,
        [&](const std::vector<int>& group) {
            return distinctCount<std::optional<QString>>(group,
                                                         [&](int i) { return entries[i].languageTag; }) > 1;
        },
        [&](int member, const std::vector<int>&, const QString& label) {
            const std::optional<QString>& tag = entries[member].languageTag;
            return tag ? label + kLabelSeparator + *tag : label;
        });

    // This pass replaces the label instead of extending it, dropping quality and tag. It therefore
    // requires an alternate label on every member and at least two different ones. With alternates
    // A, A and B, the two A copies still collide and go on to the raw-name pass.
    refine(
        labels,
        [&](const std::vector<int>& group) {
            for (int member : group) {
                if (entries[member].alternateLabel.isEmpty())
                    return false;
            }
            return distinctCount<QString>(group, [&](int i) { return entries[i].alternateLabel; }) > 1;
        },
        [&](int member, const std::vector<int>&, const QString&) { return entries[member].alternateLabel; });

    // Creating this splits no names yet; that happens only when a group reaches the pass below.
    RawNameTokens rawNameTokens(entries);
    refine(
        labels,
        [&](const std::vector<int>& group) {
            // Upper-cased to agree with the word comparison: names that differ only in case would
            // leave no residue.
            return distinctCount<QString>(group, [&](int i) { return entries[i].rawName.toUpper(); }) > 1;
        },
        [&](int member, const std::vector<int>& group, const QString& label) {
            const QString residue = rawNameResidue(member, group, entries, rawNameTokens);
            return residue.isEmpty() ? label : label + kLabelSeparator + residue;
        });

    return labels;
}

}  // namespace tavix
