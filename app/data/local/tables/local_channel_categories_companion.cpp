/*
 * Builds, re-targets and renders the write form of a link between a catalogue item and a category,
 * using localChannelCategoriesTable() for the SQL and text forms.
 */
#include "data/local/tables/local_channel_categories_companion.h"

#include "data/local/sql/record_support.h"
#include "data/local/tables/catalogue_tables.h"

namespace tavix {

// Both columns of the table are required, so the result has no absent field.
LocalChannelCategoriesCompanion LocalChannelCategoriesCompanion::insert(const QString& channelId,
                                                                        const QString& categoryId) {
    LocalChannelCategoriesCompanion companion;
    companion.channelId = channelId;
    companion.categoryId = categoryId;
    return companion;
}

LocalChannelCategoriesCompanion LocalChannelCategoriesCompanion::copyWith(
    FieldValue<QString> newChannelId) const {
    LocalChannelCategoriesCompanion copy = *this;
    // The argument replaces the old id whatever its state: passing an absent value makes channelId
    // absent in the copy instead of keeping the present one.
    copy.channelId = std::move(newChannelId);
    return copy;
}

SqlAssignments LocalChannelCategoriesCompanion::toColumns() const {
    return record::companionToSql(*this, localChannelCategoriesTable());
}

QString LocalChannelCategoriesCompanion::toString() const {
    return QStringLiteral("LocalChannelCategoriesCompanion(") +
           record::companionTextParts(*this, localChannelCategoriesTable()).join(QStringLiteral(", ")) +
           QLatin1Char(')');
}

}  // namespace tavix
