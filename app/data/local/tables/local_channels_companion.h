/*
 * Describes a partial write to the channel table, in which each member records both a value and
 * whether it is to be written at all. A caller starts from insert() for a new row or from a
 * default-constructed companion, sets further members, and takes the assignments from toColumns().
 * The columns are listed in fields() for uniform handling, while rowid stands outside that list
 * and is handled by name.
 */
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <tuple>

#include "data/local/sql/field_value.h"
#include "data/local/sql/table_info.h"

namespace tavix {

// The write form of LocalChannel: each field absent (not written: the default or the
// stored value stays) or present, possibly with null for a nullable column.
struct LocalChannelsCompanion {
    FieldValue<QString> id;
    FieldValue<QString> sourceId;
    FieldValue<QString> sourceLocalRef;
    // Absence and null are separate here: an absent field leaves the column out of the write, a
    // present nullopt writes NULL, and a present 7 writes 7.
    FieldValue<std::optional<qint64>> xtreamId;
    FieldValue<QString> type;
    FieldValue<QString> rawName;
    FieldValue<QString> cleanedName;
    FieldValue<std::optional<QString>> searchName;
    FieldValue<std::optional<QString>> liveGroupKey;
    FieldValue<std::optional<qint64>> year;
    // Not nullable, yet not a parameter of insert(), so a new row relies on the column default
    // unless this is set. The same holds for tvArchive, tvArchiveDuration, createdAt and
    // updatedAt.
    FieldValue<QString> quality;
    FieldValue<std::optional<QString>> sourcePosterUrl;
    FieldValue<std::optional<double>> sourceRating;
    FieldValue<std::optional<qint64>> tmdbId;
    FieldValue<std::optional<QDateTime>> tmdbValidatedAt;
    FieldValue<qint64> sourceOrder;
    FieldValue<std::optional<QString>> tvgId;
    FieldValue<std::optional<QString>> streamUrl;
    FieldValue<std::optional<QString>> containerExtension;
    FieldValue<bool> tvArchive;
    FieldValue<qint64> tvArchiveDuration;
    FieldValue<std::optional<QDateTime>> addedAt;
    FieldValue<std::optional<qint64>> tmdbCertificationAge;
    FieldValue<std::optional<bool>> tmdbIsKidsSafe;
    FieldValue<std::optional<QString>> tmdbGenres;
    FieldValue<QDateTime> createdAt;
    FieldValue<QDateTime> updatedAt;
    // Has no counterpart in LocalChannel, so a row read back does not carry it.
    FieldValue<qint64> rowid;

    // A companion for a new row: the required columns present, every other
    // field absent until set.
    static LocalChannelsCompanion insert(const QString& id, const QString& sourceId,
                                         const QString& sourceLocalRef, const QString& type,
                                         const QString& rawName, const QString& cleanedName,
                                         qint64 sourceOrder);

    static constexpr auto kRecordName = "LocalChannelsCompanion";
    // Column members in column order (rowid is not a column).
    static constexpr auto fields() {
        // The order matches LocalChannel::fields(), since both are paired with
        // localChannelsTable(). A new column has to go in at the same position in both lists.
        return std::make_tuple(&LocalChannelsCompanion::id, &LocalChannelsCompanion::sourceId,
                               &LocalChannelsCompanion::sourceLocalRef, &LocalChannelsCompanion::xtreamId,
                               &LocalChannelsCompanion::type, &LocalChannelsCompanion::rawName,
                               &LocalChannelsCompanion::cleanedName, &LocalChannelsCompanion::searchName,
                               &LocalChannelsCompanion::liveGroupKey, &LocalChannelsCompanion::year,
                               &LocalChannelsCompanion::quality, &LocalChannelsCompanion::sourcePosterUrl,
                               &LocalChannelsCompanion::sourceRating, &LocalChannelsCompanion::tmdbId,
                               &LocalChannelsCompanion::tmdbValidatedAt, &LocalChannelsCompanion::sourceOrder,
                               &LocalChannelsCompanion::tvgId, &LocalChannelsCompanion::streamUrl,
                               &LocalChannelsCompanion::containerExtension,
                               &LocalChannelsCompanion::tvArchive, &LocalChannelsCompanion::tvArchiveDuration,
                               &LocalChannelsCompanion::addedAt,
                               &LocalChannelsCompanion::tmdbCertificationAge,
                               &LocalChannelsCompanion::tmdbIsKidsSafe, &LocalChannelsCompanion::tmdbGenres,
                               &LocalChannelsCompanion::createdAt, &LocalChannelsCompanion::updatedAt);
    }

    // SQL form: the present fields only.
    SqlAssignments toColumns() const;
    QString toString() const;

    // Compares rowid too, so two companions with equal columns still differ when only one of them
    // has rowid present.
    bool operator==(const LocalChannelsCompanion&) const = default;
};

}  // namespace tavix
