/*
 * Gives LocalAccountStateCompanion its SQL and text forms, both built from the definition in
 * localAccountStateTable().
 */
#include "data/local/tables/local_account_state_companion.h"

#include "data/local/sql/record_support.h"
#include "data/local/tables/catalogue_tables.h"

namespace tavix {

// A present null stays in the list and clears its column, whereas an absent field adds no
// assignment.
SqlAssignments LocalAccountStateCompanion::toColumns() const {
    return record::companionToSql(*this, localAccountStateTable());
}

QString LocalAccountStateCompanion::toString() const {
    return QStringLiteral("LocalAccountStateCompanion(") +
           record::companionTextParts(*this, localAccountStateTable()).join(QStringLiteral(", ")) +
           QLatin1Char(')');
}

}  // namespace tavix
