/*
 * Turns a title's copies into the rows of the version box and picks the copy a page opens with.
 * The box's path sorts the other copies, labels them in one batch together with the own copy, then
 * adds source names and drops repeats. The automatic path leaves the copies in list order, hands
 * them with the own copy to pickPreferredVariant and maps the winner back through an index carried
 * as payload.
 */
#include "core/detail/quality_selector_items.h"

#include <QRegularExpression>
#include <algorithm>

#include "core/quality/language_tag.h"
#include "core/quality/quality_matcher.h"
#include "core/quality/variant_labels.h"

namespace tavix {

namespace {

// A copy has no group title to offer, so that argument stays empty; the own copy's entry passes
// one.
QString resolvedQualityOf(const QualityVariant& copy) {
    return resolveQuality(copy.quality, copy.name, QString(), copy.categoryNames);
}

QString ownCategoryLabel(const std::optional<QString>& groupTitle, const QStringList& categoryNames) {
    const QString source = categoryNames.isEmpty() ? groupTitle.value_or(QString()) : categoryNames.first();
    return withoutLeadingTag(source);
}

QString withSourceSuffix(const QString& label, const QString& sourceId, const QHash<QString, QString>& names,
                         bool severalSources) {
    if (label.isEmpty() || !severalSources)
        return label;
    const QString name = names.value(sourceId);
    if (sourceId.isEmpty() || name.isEmpty())
        return label;
    return label + kLabelSeparator + name;
}

// The NUL keeps the boundary between the parts: without it, label "ab" with id "c" and label "a"
// with id "bc" would share a key.
QString seenKey(const QString& label, const QString& sourceId) {
    return label + QChar(u'\0') + sourceId;
}

}  // namespace

QString withoutLeadingTag(const QString& categoryName) {
    // Anchored at the start, so "|FR| |HD| Films" loses only "|FR|" and becomes "|HD| Films".
    static const QRegularExpression leadingTag(QStringLiteral("^\\|[^|]*\\|\\s*"));
    return QString(categoryName).remove(leadingTag).trimmed();
}

QList<QualitySelectorItem> buildQualitySelectorItems(const QualitySelectorInput& input) {
    QList<QualityVariant> sorted = input.copies;
    // Rank decides first; the text comparison then keeps different qualities of equal rank apart
    // before language and raw name count. Full ties stay in list order because the sort is stable.
    std::stable_sort(sorted.begin(), sorted.end(), [](const QualityVariant& a, const QualityVariant& b) {
        const QString qa = resolvedQualityOf(a);
        const QString qb = resolvedQualityOf(b);
        if (const int ra = qualityRank(qa), rb = qualityRank(qb); ra != rb)
            return ra < rb;
        if (qa != qb)
            return qa < qb;
        if (const int la = languageTagOrder(a.languageTag), lb = languageTagOrder(b.languageTag); la != lb)
            return la < lb;
        return a.rawName < b.rawName;
    });
    const bool severalSources = input.sourceNames.size() > 1;

    const OwnCopy& own = input.own;
    QList<VariantLabelEntry> entries;
    entries.reserve(sorted.size() + 1);
    // The own copy takes index 0, so the label of sorted[i] is labels[i + 1] further down.
    entries.append(VariantLabelEntry{
        resolveQuality(own.quality, own.name, own.groupTitle.value_or(QString()), own.categoryNames),
        extractLanguageTag(own.rawName), own.rawName, ownCategoryLabel(own.groupTitle, own.categoryNames)});
    for (const QualityVariant& copy : sorted)
        entries.append(VariantLabelEntry{
            resolvedQualityOf(copy), copy.languageTag, copy.rawName.isEmpty() ? copy.name : copy.rawName,
            copy.categoryNames.isEmpty() ? QString() : withoutLeadingTag(copy.categoryNames.first())});
    const QStringList labels = buildVariantLabels(entries);

    QList<QualitySelectorItem> items;
    const QString ownLabel =
        withSourceSuffix(labels.value(0), input.ownSourceId, input.sourceNames, severalSources);
    if (!ownLabel.isEmpty())
        items.append(QualitySelectorItem{ownLabel, std::nullopt});
    // Seeded with the own row, so another copy with the same label from the same source is not
    // listed a second time.
    QSet<QString> seen{seenKey(ownLabel, input.ownSourceId)};
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        const QualityVariant& copy = sorted[i];
        QString label =
            withSourceSuffix(labels.value(i + 1), copy.sourceId, input.sourceNames, severalSources);
        if (label.isEmpty())
            continue;
        // Built before the id ending is appended, so that ending can't make two equal rows of one
        // source look different.
        const QString key = seenKey(label, copy.sourceId);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        // An unnamed source is told apart by its id's end once a second
        // entry exists to be confused with.
        if (severalSources && input.sourceNames.value(copy.sourceId).isEmpty() && items.size() > 1)
            label += kLabelSeparator + copy.sourceId.right(4);
        items.append(QualitySelectorItem{label, copy.channelId});
    }
    if (items.size() < 2)
        return {};
    return items;
}

std::optional<QualityVariant> automaticVariantChoice(const AutomaticChoiceInput& input) {
    if (input.copies.isEmpty())
        return std::nullopt;
    std::optional<QString> lastQuality = input.lastWatchedQuality;
    if (!lastQuality || lastQuality->isEmpty()) {
        lastQuality.reset();
        // Runs only without a remembered label: the first watched copy in list order whose quality
        // resolves supplies one.
        for (const QualityVariant& copy : input.copies) {
            if (!input.watchedChannelIds.contains(copy.channelId))
                continue;
            const QString quality = resolvedQualityOf(copy);
            if (quality.isEmpty())
                continue;
            lastQuality = enrichedQualityLabel(quality, copy.languageTag);
            break;
        }
    }

    const OwnCopy& own = input.own;
    QList<QualityCandidate> candidates;
    candidates.reserve(input.copies.size() + 1);
    // Payload -1 marks the own copy and the others carry their list index, so two copies give -1,
    // 0 and 1.
    candidates.append(QualityCandidate{own.quality.value_or(QString()), own.name,
                                       own.groupTitle.value_or(QString()), own.categoryNames, own.rawName,
                                       input.pageChannel.id(), QVariant(qsizetype(-1))});
    for (qsizetype i = 0; i < input.copies.size(); ++i) {
        const QualityVariant& copy = input.copies[i];
        candidates.append(QualityCandidate{copy.quality, copy.name, QString(), copy.categoryNames,
                                           copy.rawName, copy.channelId, QVariant(i)});
    }
    const auto choice =
        pickPreferredVariant(candidates, input.preferredQuality, lastQuality, input.lastWatchedVariantId);
    if (!choice)
        return std::nullopt;
    const qsizetype index = choice->payload.value<qsizetype>();
    // A win for the own copy arrives as -1 and leaves here as none; the upper bound guards the
    // list access.
    if (index < 0 || index >= input.copies.size())
        return std::nullopt;
    return input.copies[index];
}

}  // namespace tavix
