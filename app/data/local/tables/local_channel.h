#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>
#include <tuple>

#include "data/local/sql/table_info.h"

namespace tavix {

class SqlRow;

// One row of `local_channels`: a live channel, film or series of one source.
// A plain immutable value: fields in column order, nullable exactly where the
// column is; times are local date-times built from whole Unix seconds.
struct LocalChannel {
    QString id;
    QString sourceId;
    QString sourceLocalRef;
    std::optional<qint64> xtreamId;
    QString type;
    QString rawName;
    QString cleanedName;
    std::optional<QString> searchName;
    std::optional<QString> liveGroupKey;
    std::optional<qint64> year;
    QString quality;
    std::optional<QString> sourcePosterUrl;
    std::optional<double> sourceRating;
    std::optional<qint64> tmdbId;
    std::optional<QDateTime> tmdbValidatedAt;
    qint64 sourceOrder = 0;
    std::optional<QString> tvgId;
    std::optional<QString> streamUrl;
    std::optional<QString> containerExtension;
    bool tvArchive = false;
    qint64 tvArchiveDuration = 0;
    std::optional<QDateTime> addedAt;
    std::optional<qint64> tmdbCertificationAge;
    std::optional<bool> tmdbIsKidsSafe;
    std::optional<QString> tmdbGenres;
    QDateTime createdAt;
    QDateTime updatedAt;

    static constexpr auto kRecordName = "LocalChannel";
    // Member pointers in column order; the table definition names them.
    static constexpr auto fields() {
        return std::make_tuple(
            &LocalChannel::id, &LocalChannel::sourceId, &LocalChannel::sourceLocalRef,
            &LocalChannel::xtreamId, &LocalChannel::type, &LocalChannel::rawName, &LocalChannel::cleanedName,
            &LocalChannel::searchName, &LocalChannel::liveGroupKey, &LocalChannel::year,
            &LocalChannel::quality, &LocalChannel::sourcePosterUrl, &LocalChannel::sourceRating,
            &LocalChannel::tmdbId, &LocalChannel::tmdbValidatedAt, &LocalChannel::sourceOrder,
            &LocalChannel::tvgId, &LocalChannel::streamUrl, &LocalChannel::containerExtension,
            &LocalChannel::tvArchive, &LocalChannel::tvArchiveDuration, &LocalChannel::addedAt,
            &LocalChannel::tmdbCertificationAge, &LocalChannel::tmdbIsKidsSafe, &LocalChannel::tmdbGenres,
            &LocalChannel::createdAt, &LocalChannel::updatedAt);
    }

    // Reads a result row by column name, each optionally prefixed by
    // `prefix` and a dot; throws DbError when a NOT NULL column holds NULL.
    static LocalChannel fromRow(const SqlRow& row, const QString& prefix = {});
    // SQL form: every non-null field, so a row handed to a write writes those.
    SqlAssignments toColumns() const;
    QJsonObject toJson() const;
    QString toString() const;

    bool operator==(const LocalChannel&) const = default;
};

size_t qHash(const LocalChannel& row, size_t seed = 0);

}  // namespace tavix
