/*
 * Maps a stored channel to a quality choice, leaving the group title empty and turning a missing
 * stream URL into an empty string.
 */
#include "data/local/repositories/quality_variant_row.h"

#include "data/local/tables/local_channel.h"

namespace tavix {

QualityVariantRow QualityVariantRow::fromLocal(const LocalChannel& row) {
    return QualityVariantRow{
        row.id, row.quality, row.cleanedName, QString(), row.streamUrl.value_or(QString()), row.rawName};
}

}  // namespace tavix
