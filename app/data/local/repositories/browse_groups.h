#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

namespace tavix {

class SqliteConnection;

// What a grouped browse deduplicates: the rows of one type in the given
// sources (and within a kids age) grouped by TMDB id and, when `byName`,
// the rows without one by cleaned name and year.
struct BrowseGroupScope {
    QString type;
    bool byName = false;
    QStringList sourceIds;
    std::optional<qint64> maxAge;

    bool operator==(const BrowseGroupScope&) const = default;
};

// One group with the two measures the browse orders groups by: the best
// quality rank and the newest added time of its rows. A name group's texts
// lie in its BrowseGroups' key storage (a playlist catalogue has a name
// group per title, so they are kept as compact as a string each).
struct BrowseGroup {
    std::optional<qint64> tmdbId;  // empty for a name group
    std::optional<qint64> lastAdded;
    int bestRank = 0;
    quint32 keyOffset = 0;
    quint32 keyLength = 0;
    quint32 nameLength = 0;
};

// The measured groups of one scope in browse order, with the keys of the
// name groups as UTF-8 back to back.
struct BrowseGroups {
    std::vector<BrowseGroup> groups;
    std::string keys;

    // A name group's key (see browseNameGroupKeySql) and cleaned name.
    QString key(const BrowseGroup& group) const;
    QString name(const BrowseGroup& group) const;
};

// The key of a row's group when titles without a TMDB id group by name:
// "t:" TMDB id, or "n:" cleaned name "|" year (empty without one).
QString browseNameGroupKeySql();

// Every group of `scope`, in browse order as far as the measures decide it:
// best rank first, then newest added, groups without an added time last.
// Groups with equal measures stand in no particular order. Steps the rows
// from the covering browse indexes and measures them here: SQLite's own
// grouping spends more on the rank expression and the source list than
// stepping the rows costs.
BrowseGroups measureBrowseGroups(SqliteConnection& connection, const BrowseGroupScope& scope);

// The groups [first, end) of a measured list that can stand at positions
// [offset, offset + limit) of the browse order: those whose measures lie
// between the measures at the two ends of that range, ties included, since
// the representative's id orders ties and only the page statement knows it.
// Among them the page starts at `offsetWithin`. Empty when offset is past
// the end.
struct BrowsePageGroups {
    qsizetype first = 0;
    qsizetype end = 0;
    int offsetWithin = 0;
};
BrowsePageGroups browsePageGroups(const std::vector<BrowseGroup>& groups, int offset, int limit);

}  // namespace tavix
