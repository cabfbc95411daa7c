/*
 * Builds the write form of a channel and renders it as SQL assignments or text. The shared helpers
 * cover the table's columns; rowid is not among them, so both renderings add it afterwards.
 */
#include "data/local/tables/local_channels_companion.h"

#include "data/local/sql/record_support.h"
#include "data/local/tables/catalogue_tables.h"

namespace tavix {

LocalChannelsCompanion LocalChannelsCompanion::insert(const QString& id, const QString& sourceId,
                                                      const QString& sourceLocalRef, const QString& type,
                                                      const QString& rawName, const QString& cleanedName,
                                                      qint64 sourceOrder) {
    // Fields not assigned below stay absent, among them the non-nullable quality, createdAt and
    // updatedAt, which then depend on their column defaults.
    LocalChannelsCompanion companion;
    companion.id = id;
    companion.sourceId = sourceId;
    companion.sourceLocalRef = sourceLocalRef;
    companion.type = type;
    companion.rawName = rawName;
    companion.cleanedName = cleanedName;
    companion.sourceOrder = sourceOrder;
    return companion;
}

SqlAssignments LocalChannelsCompanion::toColumns() const {
    SqlAssignments columns = record::companionToSql(*this, localChannelsTable());
    // An absent rowid must add no assignment, so its value is read only after this check.
    if (rowid.isPresent())
        columns.emplace_back(QStringLiteral("rowid"), QVariant::fromValue<qint64>(rowid.value()));
    return columns;
}

QString LocalChannelsCompanion::toString() const {
    QStringList parts = record::companionTextParts(*this, localChannelsTable());
    // The parentheses are needed because + binds tighter than ?:. A rowid of 42 gives "rowid:
    // Value(42)".
    parts.append(QStringLiteral("rowid: ") + (rowid.isPresent()
                                                  ? QStringLiteral("Value(%1)").arg(rowid.value())
                                                  : QStringLiteral("Value.absent()")));
    return QStringLiteral("LocalChannelsCompanion(") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

}  // namespace tavix
