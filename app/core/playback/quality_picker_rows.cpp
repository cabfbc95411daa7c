/*
 * Copies of a station or title are put in picker order and turned into labelled rows. Both row
 * builders sort first and name the source when the copies come from several. They differ in the
 * rest: the live sheet marks by remembered quality and source, the player dialog by the channel
 * now playing. firstMarkedRow then gives the row to start on.
 */
#include "core/playback/quality_picker_rows.h"

#include <QHash>
#include <QSet>
#include <algorithm>

#include "core/quality/language_tag.h"
#include "core/quality/variant_labels.h"

namespace tavix {

namespace {

bool copiesFromSeveralSources(const QList<QualityVariant>& copies) {
    QSet<QString> sources;
    for (const QualityVariant& copy : copies)
        sources.insert(copy.sourceId);
    return sources.size() > 1;
}

}  // namespace

// Lower ranks come first, and text that matches nothing gets 6. The order of the tests matters:
// "UHD" and "FHD" both contain "HD", so they must be tried before it. "HEVC" counts only as the
// whole text, so "FHD HEVC" ranks as 3.
double pickerQualityRank(const QString& quality) {
    const QString q = quality.toUpper();
    double rank = 6;
    if (q.contains(QLatin1String("4K")) || q.contains(QLatin1String("UHD")) ||
        q.contains(QLatin1String("2160")))
        rank = 1;
    else if (q.contains(QLatin1String("FHD")) || q.contains(QLatin1String("1080")))
        rank = 3;
    else if (q == QLatin1String("HEVC"))
        rank = 2;
    else if (q.contains(QLatin1String("HD")) || q.contains(QLatin1String("720")))
        rank = 4;
    else if (q.contains(QLatin1String("SD")))
        rank = 5;
    // The two bonuses add up to 0.75, less than one full step, so they never lift a copy past the
    // next better plain rank: "FHD+ HDR" gets 2.25 and stays behind "HEVC" at 2.
    if (q.contains(QLatin1Char('+')))
        rank -= 0.5;
    if (q.contains(QLatin1String("HDR")) || q.contains(QLatin1String("DV")))
        rank -= 0.25;
    return rank;
}

QList<QualityVariant> sortedForPicker(const QList<QualityVariant>& copies) {
    QList<QualityVariant> sorted = copies;
    std::stable_sort(sorted.begin(), sorted.end(), [](const QualityVariant& a, const QualityVariant& b) {
        const double ra = pickerQualityRank(a.quality);
        const double rb = pickerQualityRank(b.quality);
        // Ranks are multiples of 0.25, which a double holds exactly, so this comparison needs no
        // tolerance. Copies equal in rank and name keep their given order.
        if (ra != rb)
            return ra < rb;
        // By character codes, not by locale.
        return QString::compare(a.name, b.name, Qt::CaseSensitive) < 0;
    });
    return sorted;
}

QList<QualityPickerRow> liveQualitySheetRows(const QList<QualityVariant>& copies,
                                             const std::optional<QString>& rememberedQuality,
                                             const std::optional<QString>& rememberedSourceId) {
    const QList<QualityVariant> sorted = sortedForPicker(copies);
    const bool multiSource = copiesFromSeveralSources(sorted);
    QHash<QString, int> perQuality;
    for (const QualityVariant& copy : sorted)
        ++perQuality[copy.quality];

    QList<QualityPickerRow> rows;
    for (const QualityVariant& copy : sorted) {
        QString label = copy.quality.isEmpty() ? copy.name : copy.quality;
        // With two FHD copies and one HD copy from a single source, just the FHD rows get the
        // source name; once a second source appears, every row with a known source name does.
        if ((perQuality.value(copy.quality) > 1 || multiSource) && !copy.sourceName.isEmpty())
            label += kLabelSeparator + copy.sourceName;
        bool marked = false;
        if (rememberedQuality && copy.quality == *rememberedQuality) {
            // Without a remembered source, all copies of that quality are marked, so several rows
            // can be.
            marked =
                !rememberedSourceId || rememberedSourceId->isEmpty() || copy.sourceId == *rememberedSourceId;
        }
        rows.append(QualityPickerRow{copy, label, marked});
    }
    return rows;
}

QList<QualityPickerRow> playerQualityDialogRows(const QList<QualityVariant>& copies,
                                                const QString& playingChannelId) {
    const QList<QualityVariant> sorted = sortedForPicker(copies);
    const bool multiSource = copiesFromSeveralSources(sorted);
    QList<VariantLabelEntry> entries;
    for (const QualityVariant& copy : sorted)
        entries.append(VariantLabelEntry{copy.quality, copy.languageTag, copy.rawName, QString()});
    const QStringList labels = buildVariantLabels(entries);

    QList<QualityPickerRow> rows;
    for (int i = 0; i < sorted.size(); ++i) {
        const QualityVariant& copy = sorted.at(i);
        // Labels match the sorted copies by position. value() gives an empty text past the end of
        // the list, which the fallback below then covers.
        QString label = labels.value(i);
        if (label.isEmpty())
            label = copy.quality.isEmpty() ? copy.name : copy.quality;
        if (multiSource && !copy.sourceName.isEmpty())
            label += kLabelSeparator + copy.sourceName;
        rows.append(QualityPickerRow{copy, label, copy.channelId == playingChannelId});
    }
    return rows;
}

// With no marked row the answer is 0, and so it is for an empty list, so check for rows before
// using it as an index.
int firstMarkedRow(const QList<QualityPickerRow>& rows) {
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).marked)
            return i;
    }
    return 0;
}

}  // namespace tavix
