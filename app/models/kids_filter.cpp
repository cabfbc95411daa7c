/*
 * Applies one age limit in two forms: a test of a single row in memory and a condition for a
 * query. Both refuse rows flagged as not kids safe, then look at the certification age, and use
 * genres where flag and age are both unknown. They share the genre tables and age bounds below, so
 * a change there moves both forms.
 */
#include "models/kids_filter.h"

#include <QStringList>
#include <array>

namespace tavix {
namespace {

// In memory these genres are enough for an unrated row at any limit above 0, unless the horror
// genre is also present.
constexpr std::array<qint64, 3> kYoungGenres{16, 10751, 10762};
constexpr std::array<qint64, 7> kOlderGenres{35, 12, 99, 14, 10402, 10765, 10759};
constexpr qint64 kHorrorGenre = 27;
// Limits 7 to 9 also accept the older genres; from 10 on an unrated row needs no listed genre, but
// horror still excludes it.
constexpr qint64 kOlderGenresFromAge = 7;
constexpr qint64 kNoGenreNeededFromAge = 10;

template <std::size_t N>
bool containsAny(const QSet<qint64>& genres, const std::array<qint64, N>& wanted) {
    for (const qint64 id : wanted) {
        if (genres.contains(id))
            return true;
    }
    return false;
}

// Yields "16,10751,10762,35,12,99,14,10402,10765,10759" for the IN list of the SQL form.
QString allowedGenreList() {
    QStringList ids;
    for (const qint64 id : kYoungGenres)
        ids += QString::number(id);
    for (const qint64 id : kOlderGenres)
        ids += QString::number(id);
    return ids.join(QLatin1Char(','));
}

}  // namespace

QSet<qint64> parseKidsFilterGenres(const std::optional<QString>& genres) {
    if (!genres || genres->isEmpty() || *genres == QLatin1String("null"))
        return {};
    // Drops the first and last character without checking that they are brackets: "[16,35]" gives
    // "16,35" and "[]" gives an empty text.
    const QString inner = genres->mid(1, genres->size() - 2);
    if (inner.isEmpty())
        return {};
    QSet<qint64> ids;
    for (const QString& piece : inner.split(QLatin1Char(','))) {
        bool ok = false;
        const qint64 id = piece.trimmed().toLongLong(&ok);
        // The -1 keeps the set non-empty, so a live row with an unreadable genre does not count as
        // one without genres.
        ids.insert(ok ? id : -1);
    }
    return ids;
}

bool passesKidsFilter(std::optional<qint64> certificationAge, std::optional<bool> isKidsSafe,
                      const std::optional<QString>& genres, qint64 maxAge, const QString& type) {
    if (maxAge <= 0)
        return true;
    // An unset flag equals neither false nor true, so it falls through both comparisons.
    if (isKidsSafe == false)
        return false;
    // A known age decides both ways: age 12 under limit 10 fails even when the row is flagged kids
    // safe.
    if (certificationAge)
        return *certificationAge <= maxAge;
    if (isKidsSafe == true)
        return true;
    const QSet<qint64> ids = parseKidsFilterGenres(genres);
    if (ids.contains(kHorrorGenre))
        return false;
    if (containsAny(ids, kYoungGenres))
        return true;
    if (maxAge >= kNoGenreNeededFromAge)
        return true;
    if (maxAge >= kOlderGenresFromAge && containsAny(ids, kOlderGenres))
        return true;
    // Reached only with limits below 10 and no accepted genre; a live row passes here if it has no
    // genres at all.
    return type == QLatin1String("live") && ids.isEmpty();
}

QString kidsFilterSql(std::optional<qint64> maxAge, const QString& prefix) {
    if (!maxAge || *maxAge <= 0)
        return {};
    const QString& p = prefix;
    const QString age = QString::number(*maxAge);
    QStringList clauses;
    // IS NOT treats NULL as a plain value, so an unset flag passes; "<> 0" would yield NULL and
    // drop the row.
    clauses += p + QStringLiteral("tmdb_is_kids_safe IS NOT 0");
    clauses += QStringLiteral("(") + p + QStringLiteral("tmdb_certification_age IS NULL OR ") + p +
               QStringLiteral("tmdb_certification_age <= ") + age + QStringLiteral(")");
    // Has no brackets of its own, so it must stay inside the NOT (...) of the clauses below.
    const QString unrated = p + QStringLiteral("tmdb_certification_age IS NULL AND ") + p +
                            QStringLiteral("tmdb_is_kids_safe IS NULL");
    // For limits 7 to 9, an unrated row needs at least one listed genre. Below 7 neither genre
    // clause is added.
    if (*maxAge >= kOlderGenresFromAge && *maxAge < kNoGenreNeededFromAge) {
        clauses +=
            QStringLiteral("NOT (") + unrated + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM json_each(") +
            p + QStringLiteral("tmdb_genres) WHERE value IN (") + allowedGenreList() + QStringLiteral(")))");
    }
    if (*maxAge >= kOlderGenresFromAge) {
        clauses += QStringLiteral("NOT (") + unrated +
                   QStringLiteral(" AND EXISTS (SELECT 1 FROM json_each(") + p +
                   QStringLiteral("tmdb_genres) WHERE value = ") + QString::number(kHorrorGenre) +
                   QStringLiteral("))");
    }
    return clauses.join(QStringLiteral(" AND "));
}

}  // namespace tavix
