/*
 * Answers genre, platform and browse queries of a test backend from lists that a test seeds
 * beforehand. The constructor registers the handlers, which read the seeded members at request
 * time, so a setter called between two requests changes the next answer. Each handler first asks
 * allowed() whether the account owns the profile. Browsing then filters, sorts and cuts one page,
 * and its cursor carries the next offset, so no paging state is kept between requests.
 */
#include "fakes/backend/fake_browse_routes.h"

#include <algorithm>

#include "fakes/backend/fake_backend.h"

namespace tavix::fakes {

namespace {

// Also the page size when "limit" is missing, not a number, zero or negative: 20 gives 20, while 0
// and 100 both give 60.
constexpr int kFakeBrowseMaxLimit = 60;

// Cursors are opaque to the app; here they name the next offset.
QString fakeBrowseCursor(int offset) {
    return QStringLiteral("after-%1").arg(offset);
}

// Reads back what fakeBrowseCursor wrote: no cursor is offset 0, "after-60" is 60, and "after-x"
// or "after--1" gives nullopt, which the browse route turns into a 400.
std::optional<int> fakeBrowseOffset(const QString& cursor) {
    if (cursor.isEmpty())
        return 0;
    if (!cursor.startsWith(QLatin1String("after-")))
        return std::nullopt;
    bool ok = false;
    // 6 is the length of "after-".
    const int offset = cursor.mid(6).toInt(&ok);
    if (!ok || offset < 0)
        return std::nullopt;
    return offset;
}

}  // namespace

// The handlers hold `this` and use m_backend, so the backend must outlive this object; m_routes
// takes the routes away on destruction.
FakeBrowseRoutes::FakeBrowseRoutes(FakeBackend& backend) : m_backend(backend) {
    // Captured by value below, because the handlers run long after this constructor has returned.
    const auto notFound = [] { return FakeBackend::error(404, QStringLiteral("profile not found")); };
    m_routes.add("GET", QStringLiteral("/profiles/{p}/genres_v3"), [this, notFound](const BackendRequest& r) {
        if (!allowed(r))
            return notFound();
        return FakeResponse::json(QJsonObject{
            {QStringLiteral("genres"),
             QJsonArray::fromStringList(m_genres.value(r.http.queryValue(QStringLiteral("type"))))}});
    });
    m_routes.add("GET", QStringLiteral("/profiles/{p}/providers"), [this, notFound](const BackendRequest& r) {
        if (!allowed(r))
            return notFound();
        const QString country = r.http.queryValue(QStringLiteral("country"));
        const QString type = r.http.queryValue(QStringLiteral("type"));
        QJsonArray platforms;
        // Walks the key list instead of the hash, since QHash keeps no insertion order and the
        // answer follows the order of setting.
        for (const QString& key : std::as_const(m_platformKeys)) {
            const QString keyType = key.section(QLatin1Char('|'), 0, 0);
            const QString keyCountry = key.section(QLatin1Char('|'), 1);
            // The country must match even when it was not sent, whereas an empty type lets the
            // lists of all types through.
            if (keyCountry != country || (!type.isEmpty() && keyType != type))
                continue;
            for (const QJsonValue& platform : m_platforms.value(key))
                platforms.append(platform);
        }
        return FakeResponse::json(QJsonObject{{QStringLiteral("providers"), platforms}});
    });
    m_routes.add(
        "GET", QStringLiteral("/profiles/{p}/catalogue/browse_v3"),
        [this, notFound](const BackendRequest& r) {
            if (!allowed(r))
                return notFound();
            const QString type = r.http.queryValue(QStringLiteral("type"));
            const QString genre = r.http.queryValue(QStringLiteral("genre"));
            const QString provider = r.http.queryValue(QStringLiteral("provider"));
            const std::optional<int> offset = fakeBrowseOffset(r.http.queryValue(QStringLiteral("cursor")));
            if (!offset)
                return FakeBackend::error(400, QStringLiteral("unknown cursor"));
            bool ok = false;
            int limit = r.http.queryValue(QStringLiteral("limit")).toInt(&ok);
            if (!ok || limit <= 0 || limit > kFakeBrowseMaxLimit)
                limit = kFakeBrowseMaxLimit;

            // The type is compared even when the query leaves it out; only genre and provider are
            // optional filters. The "sort" parameter is not read.
            QList<Title> kept;
            for (const Title& title : m_titles) {
                if (title.type == type && (genre.isEmpty() || title.genres.contains(genre)) &&
                    (provider.isEmpty() || title.providers.contains(provider)))
                    kept.append(title);
            }
            // The TMDB id breaks ties between equal years, which keeps the order the same from
            // page to page; offsets would otherwise skip or repeat titles.
            std::stable_sort(kept.begin(), kept.end(), [](const Title& a, const Title& b) {
                return a.year != b.year ? a.year > b.year : a.tmdbId < b.tmdbId;
            });
            QJsonArray items;
            // With 130 kept titles and limit 60, offset 120 ends at 130: ten items and an empty
            // next_cursor. An offset of 200 also ends at 130, so the loop does not run and the
            // page is empty.
            const int end = std::min<int>(kept.size(), *offset + limit);
            for (int i = *offset; i < end; ++i)
                items.append(itemOf(kept.at(i)));
            QJsonObject answer{
                {QStringLiteral("items"), items},
                {QStringLiteral("next_cursor"), end < kept.size() ? fakeBrowseCursor(end) : QString()}};
            // Counts all titles that passed the filters, not those on this page.
            if (m_reportsTotal)
                answer.insert(QStringLiteral("total"), kept.size());
            return FakeResponse::json(answer);
        });
}

// The account is tested before it is dereferenced, so a request without one is refused.
bool FakeBrowseRoutes::allowed(const BackendRequest& request) const {
    return request.accountId && m_backend.ownsProfile(*request.accountId, request.param(QStringLiteral("p")));
}

void FakeBrowseRoutes::setGenres(const QString& type, const QStringList& genres) {
    m_genres.insert(type, genres);
}

void FakeBrowseRoutes::setPlatforms(const QString& type, const QString& country,
                                    const QJsonArray& platforms) {
    const QString key = type + QLatin1Char('|') + country;
    // Setting the same pair again replaces its list but keeps its first place in the order.
    if (!m_platformKeys.contains(key))
        m_platformKeys.append(key);
    m_platforms.insert(key, platforms);
}

QJsonObject FakeBrowseRoutes::platformOf(qint64 id, const QString& name, qint64 count,
                                         const QString& logoPath, const QString& backdropUrl) {
    QJsonObject platform{
        {QStringLiteral("id"), id}, {QStringLiteral("name"), name}, {QStringLiteral("count"), count}};
    if (!logoPath.isEmpty())
        platform.insert(QStringLiteral("logo_path"), logoPath);
    if (!backdropUrl.isEmpty())
        platform.insert(QStringLiteral("backdrop_url"), backdropUrl);
    return platform;
}

void FakeBrowseRoutes::setTitles(const QList<Title>& titles) {
    m_titles = titles;
}

// Leaves out genres and providers, which serve only as filters. The French title is derived,
// "Dune" giving "Dune (VF)", so a test can tell which of the two titles is shown.
QJsonObject FakeBrowseRoutes::itemOf(const Title& title) {
    return QJsonObject{{QStringLiteral("tmdb_id"), title.tmdbId},
                       {QStringLiteral("type"), title.type},
                       {QStringLiteral("title"), title.title},
                       {QStringLiteral("title_fr"), title.title + QStringLiteral(" (VF)")},
                       {QStringLiteral("poster_url"),
                        QStringLiteral("https://images.example/browse/%1.jpg").arg(title.tmdbId)},
                       {QStringLiteral("year"), title.year},
                       {QStringLiteral("rating"), title.rating}};
}

}  // namespace tavix::fakes
