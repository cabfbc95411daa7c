/*
 * Builds the write form of a category and renders it as SQL assignments or text through
 * localCategoriesTable().
 */
#include "data/local/tables/local_categories_companion.h"

#include "data/local/sql/record_support.h"
#include "data/local/tables/catalogue_tables.h"

namespace tavix {

// displayOrder is not asked for and stays absent, so a new row takes the column default unless the
// caller sets the field before calling toColumns().
LocalCategoriesCompanion LocalCategoriesCompanion::insert(const QString& id, const QString& sourceId,
                                                          const QString& name, const QString& type) {
    LocalCategoriesCompanion companion;
    companion.id = id;
    companion.sourceId = sourceId;
    companion.name = name;
    companion.type = type;
    return companion;
}

SqlAssignments LocalCategoriesCompanion::toColumns() const {
    return record::companionToSql(*this, localCategoriesTable());
}

QString LocalCategoriesCompanion::toString() const {
    return QStringLiteral("LocalCategoriesCompanion(") +
           record::companionTextParts(*this, localCategoriesTable()).join(QStringLiteral(", ")) +
           QLatin1Char(')');
}

}  // namespace tavix
