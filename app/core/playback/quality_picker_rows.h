#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "models/quality_variant.h"

namespace tavix {

// One row of a quality picker: the copy, what the row reads, and whether it
// is the current choice.
struct QualityPickerRow {
    QualityVariant copy;
    QString label;
    bool marked = false;
};

// The pickers' loose rank of a raw quality text (lower first): by substring,
// so "4K HDR10+" ranks 0.25, "4K HDR" 0.75, "4K" 1, a bare "HEVC" 2 and
// "1080p" 3.
double pickerQualityRank(const QString& quality);

// A sorted copy of the list: picker rank, then name by character codes.
QList<QualityVariant> sortedForPicker(const QList<QualityVariant>& copies);

// The live sheet's rows: sorted; the remembered quality (and source, when
// one is remembered) marked; a source name added where copies would
// otherwise read alike or come from several sources.
QList<QualityPickerRow> liveQualitySheetRows(const QList<QualityVariant>& copies,
                                             const std::optional<QString>& rememberedQuality,
                                             const std::optional<QString>& rememberedSourceId);

// The player dialog's rows: sorted; labelled by the variant labels; the
// playing copy marked.
QList<QualityPickerRow> playerQualityDialogRows(const QList<QualityVariant>& copies,
                                                const QString& playingChannelId);

// The first marked row, else the first row (0 also for no rows).
int firstMarkedRow(const QList<QualityPickerRow>& rows);

}  // namespace tavix
