/*
 * Turns the rows of one type into a sorted list of title groups and cuts pages out of it. Two
 * scans, one by TMDB id and an optional one by name and year, read rows already ordered by group,
 * so a group ends where its columns change and no lookup table is needed. Both append to the same
 * list, which is then sorted by quality rank and added time. A page is found by binary search with
 * that same comparison, so it must be given a list in this order.
 */
#include "data/local/repositories/browse_groups.h"

#include <algorithm>
#include <string>

#include "data/local/repositories/channel_query_support.h"
#include "data/local/sql/sqlite_connection.h"
#include "models/kids_filter.h"

namespace tavix {

namespace {

// The rows of one group arrive together (the statements order by the group
// columns); each row adds its rank and added time to the group's measures.
struct Measuring {
    std::vector<BrowseGroup>& groups;
    // Tells whether this scan has started a group. The list being non-empty does not show it: the
    // name scan appends after the TMDB groups, and its first row must not be added to the last of
    // those.
    bool open = false;

    // Needs a group at the end of the list. Rows with rank and time (2, none), (4, 100) and (3,
    // 200) give best rank 4 and newest time 200, so the two measures can come from different rows.
    void add(int rank, std::optional<qint64> added) {
        BrowseGroup& group = groups.back();
        group.bestRank = std::max(group.bestRank, rank);
        if (added && (!group.lastAdded || *added > *group.lastAdded))
            group.lastAdded = added;
    }
};

class SourceSet {
public:
    // The ids are held as UTF-8, the form in which the cursor hands out text, so a row is checked
    // without building a QString. An empty list lets no row through.
    explicit SourceSet(const QStringList& ids) {
        for (const QString& id : ids)
            m_ids.push_back(id.toStdString());
    }
    bool contains(std::string_view id) const {
        return std::find(m_ids.begin(), m_ids.end(), id) != m_ids.end();
    }

private:
    std::vector<std::string> m_ids;
};

// Brings its own leading AND, so that an empty filter adds nothing to the statement.
QString kidsCondition(std::optional<qint64> maxAge) {
    const QString kids = kidsFilterSql(maxAge);
    return kids.isEmpty() ? QString() : QStringLiteral(" AND ") + kids;
}

void measureByTmdbId(SqliteConnection& connection, const BrowseGroupScope& scope, const SourceSet& sources,
                     std::vector<BrowseGroup>& groups) {
    const QString sql = QStringLiteral(
                            "SELECT tmdb_id, quality, added_at, source_id FROM local_channels "
                            "WHERE type = ?1 AND tmdb_id IS NOT NULL%1 ORDER BY tmdb_id")
                            .arg(kidsCondition(scope.maxAge));
    Measuring measuring{groups};
    connection.forEachRow(sql, {scope.type}, [&](const SqlCursor& row) {
        // Rows of other sources are skipped before a group is opened, so a title found only in
        // those leaves no empty group.
        if (!sources.contains(row.utf8(3)))
            return;
        const qint64 tmdbId = row.integer(0);
        if (!measuring.open || *groups.back().tmdbId != tmdbId) {
            BrowseGroup group;
            group.tmdbId = tmdbId;
            groups.push_back(std::move(group));
            measuring.open = true;
        }
        measuring.add(channel_queries::qualityRank(row.utf8(1)), row.optionalInteger(2));
    });
}

// A year as the group key spells it: CAST(year AS TEXT), which is also how
// SQLite reads any stored value as text.
std::string yearText(const SqlCursor& row, int column) {
    if (row.isNull(column))
        return {};
    return std::string(row.utf8(column));
}

void measureByName(SqliteConnection& connection, const BrowseGroupScope& scope, const SourceSet& sources,
                   BrowseGroups& measured) {
    const QString sql = QStringLiteral(
                            "SELECT cleaned_name, year, quality, added_at, source_id FROM local_channels "
                            "WHERE type = ?1 AND tmdb_id IS NULL%1 ORDER BY cleaned_name, year")
                            .arg(kidsCondition(scope.maxAge));
    Measuring measuring{measured.groups};
    std::string name;
    bool yearNull = true;
    std::string year;
    connection.forEachRow(sql, {scope.type}, [&](const SqlCursor& row) {
        if (!sources.contains(row.utf8(4)))
            return;
        const std::string_view rowName = row.utf8(0);
        const bool rowYearNull = row.isNull(1);
        const std::string rowYear = yearText(row, 1);
        // The name and year are copied when a group opens, because the cursor's text does not
        // outlast its row.
        if (!measuring.open || rowName != name || rowYearNull != yearNull || rowYear != year) {
            name.assign(rowName);
            yearNull = rowYearNull;
            year = rowYear;
            BrowseGroup group;
            // Offsets are kept instead of pointers because the key storage moves as it grows. As
            // the first group, "Dune" of 2021 is stored as "n:Dune|2021" with offset 0, name
            // length 4 and key length 11; the next key starts at 11. Lengths count UTF-8 bytes,
            // not characters.
            group.keyOffset = quint32(measured.keys.size());
            group.nameLength = quint32(name.size());
            measured.keys += "n:";
            measured.keys += name;
            measured.keys += '|';
            measured.keys += year;
            group.keyLength = quint32(measured.keys.size() - group.keyOffset);
            measured.groups.push_back(group);
            measuring.open = true;
        }
        measuring.add(channel_queries::qualityRank(row.utf8(2)), row.optionalInteger(3));
    });
}

// Browse order of the measures: best rank first, newest added first, no
// added time last (as NULL sorts in a descending SQLite order).
bool measuredBefore(const BrowseGroup& a, const BrowseGroup& b) {
    if (a.bestRank != b.bestRank)
        return a.bestRank > b.bestRank;
    if (a.lastAdded && b.lastAdded)
        return *a.lastAdded > *b.lastAdded;
    return a.lastAdded.has_value() && !b.lastAdded.has_value();
}

}  // namespace

// Has to spell name keys exactly as measureByName does. IFNULL is needed because joining a NULL
// year would make the whole key NULL; a title without a year gives "n:Dune|".
QString browseNameGroupKeySql() {
    return QStringLiteral(
        "(CASE WHEN tmdb_id IS NOT NULL THEN 't:' || tmdb_id "
        "ELSE 'n:' || cleaned_name || '|' || IFNULL(CAST(year AS TEXT), '') END)");
}

QString BrowseGroups::key(const BrowseGroup& group) const {
    return QString::fromUtf8(keys.data() + group.keyOffset, qsizetype(group.keyLength));
}

// Uses the stored length because a name may itself contain "|", so the key cannot be split there.
QString BrowseGroups::name(const BrowseGroup& group) const {
    // The key is "n:" name "|" year.
    return QString::fromUtf8(keys.data() + group.keyOffset + 2, qsizetype(group.nameLength));
}

BrowseGroups measureBrowseGroups(SqliteConnection& connection, const BrowseGroupScope& scope) {
    BrowseGroups measured;
    const SourceSet sources(scope.sourceIds);
    measureByTmdbId(connection, scope, sources, measured.groups);
    if (scope.byName)
        measureByName(connection, scope, sources, measured);
    // Sorting moves the groups but not their texts; the offsets stay valid as long as groups and
    // keys are kept together.
    std::sort(measured.groups.begin(), measured.groups.end(), measuredBefore);
    measured.groups.shrink_to_fit();
    measured.keys.shrink_to_fit();
    return measured;
}

// Take ranks 5, 4, 4, 4, 3 without added times, offset 2 and limit 1. The page's only position is
// 2, its ties span [1, 4), and so the result is first 1, end 4 and offsetWithin 1. A negative
// offset counts as 0, and a limit of 0 or less gives an empty range.
BrowsePageGroups browsePageGroups(const std::vector<BrowseGroup>& groups, int offset, int limit) {
    const qsizetype count = qsizetype(groups.size());
    offset = std::max(0, offset);
    if (limit <= 0 || offset >= count)
        return {};
    // The sum is made in qsizetype so that a very large limit cannot overflow an int.
    const qsizetype last = std::min<qsizetype>(count, qsizetype(offset) + limit) - 1;
    const auto top = std::equal_range(groups.begin(), groups.end(), groups[size_t(offset)], measuredBefore);
    const auto bottom = std::equal_range(groups.begin(), groups.end(), groups[size_t(last)], measuredBefore);
    BrowsePageGroups page;
    page.first = top.first - groups.begin();
    page.end = bottom.second - groups.begin();
    page.offsetWithin = offset - int(page.first);
    return page;
}

}  // namespace tavix
