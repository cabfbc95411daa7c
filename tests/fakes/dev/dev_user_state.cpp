/*
 * Seeds lazily: the constructor hooks seedIfDue into the favourites and history routes, to run
 * with the profile's id before a list is read. One seeding takes titles from the panel, works out
 * the TMDB ids a sync would give them and hands rows to both routes, whichever list was asked for.
 * m_seeded remembers the profiles done, so later reads leave their lists alone. The hooks hold a
 * plain pointer to this object, which must outlive those reads.
 */
#include "fakes/dev/dev_user_state.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>

#include "fakes/backend/fake_backend.h"
#include "fakes/backend/fake_favorite_routes.h"
#include "fakes/backend/fake_history_routes.h"
#include "fakes/backend/fake_source_routes.h"
#include "fakes/backend/fake_sync_routes.h"
#include "fakes/xtream/fake_xtream_panel.h"
#include "models/iso_date_time.h"

namespace tavix::fakes {

namespace {

// Gives the same text for an id written as a JSON number or as a string; a missing key gives an
// empty string, which toLongLong turns into 0.
QString idText(const QJsonObject& row, const char* key) {
    return row.value(QLatin1String(key)).toVariant().toString();
}

// The TMDB ids the sync gives the panel's films (their own when they name
// one, else the resolver's), in panel order.
QList<qint64> filmTmdbIds(const QJsonArray& films, int count) {
    QList<qint64> ids;
    for (const QJsonValue& value : films) {
        const QJsonObject film = value.toObject();
        const QJsonValue own = film.value(QLatin1String("tmdb_id"));
        // An own id counts when it is a JSON number. A string, null or missing one falls back to
        // the stream id: stream 12 gets kResolvedTmdbBase + 12.
        ids << (own.isDouble() ? own.toInteger()
                               : FakeSyncRoutes::kResolvedTmdbBase + idText(film, "stream_id").toLongLong());
        if (ids.size() == count)
            break;
    }
    return ids;
}

}  // namespace

DevUserState::DevUserState(FakeBackend& backend, const FakeSourceRoutes& sources,
                           const FakeXtreamPanel& panel, QString accountId, int extraFavoriteFilms)
    : m_backend(backend),
      m_sources(sources),
      m_panel(panel),
      m_accountId(std::move(accountId)),
      m_extraFavoriteFilms(std::max(0, extraFavoriteFilms)) {
    const auto seed = [this](const QString& profileId) { seedIfDue(profileId); };
    m_backend.favorites().setBeforeListRead(seed);
    m_backend.history().setBeforeListRead(seed);
}

void DevUserState::seedIfDue(const QString& profileId) {
    if (m_seeded.contains(profileId) || !m_backend.ownsProfile(m_accountId, profileId))
        return;
    // A profile without a source is not marked yet, so its next read tries again.
    const QStringList sourceIds = m_sources.profileSourceIds(profileId);
    if (sourceIds.isEmpty())
        return;
    // Marked before the panel's titles are counted: with too few of them the profile stays
    // unseeded and is not tried again.
    m_seeded.insert(profileId);
    const QString sourceId = sourceIds.first();
    const QList<qint64> films = filmTmdbIds(m_panel.vodStreams(), 5 + m_extraFavoriteFilms);
    const QJsonArray series = m_panel.seriesList();
    const QJsonArray live = m_panel.liveStreams();
    if (films.size() < 5 || series.size() < 2 || live.isEmpty())
        return;
    const qint64 seriesA =
        FakeSyncRoutes::kResolvedTmdbBase + idText(series.at(0).toObject(), "series_id").toLongLong();
    const qint64 seriesB =
        FakeSyncRoutes::kResolvedTmdbBase + idText(series.at(1).toObject(), "series_id").toLongLong();
    const QDateTime now = m_backend.clock().now().toUTC();
    const QString created = toIsoDateTime(now);

    // A tmdbId above 0 makes an entry by TMDB identity and ignores ref; 0 makes one by source
    // reference and ignores type. Positions fall as n rises: -1, -2, -3.
    const auto favorite = [&](int n, qint64 tmdbId, const QString& type, const QString& ref) {
        QJsonObject entry{{QStringLiteral("id"), QStringLiteral("dev-fav-%1").arg(n)},
                          {QStringLiteral("profile_id"), profileId},
                          {QStringLiteral("position"), -n},
                          {QStringLiteral("created_at"), created}};
        if (tmdbId > 0) {
            entry.insert(QStringLiteral("tmdb_id"), tmdbId);
            entry.insert(QStringLiteral("content_type"), type);
        } else {
            entry.insert(QStringLiteral("source_id"), sourceId);
            entry.insert(QStringLiteral("source_local_ref"), ref);
        }
        return entry;
    };
    // Films 0 and 1 go here and films 2 to 4 into the history, hence the minimum of five. The loop
    // below numbers its entries from 5, so no id repeats.
    QJsonArray favorites{favorite(1, films[0], QStringLiteral("movie"), {}),
                         favorite(2, films[1], QStringLiteral("movie"), {}),
                         favorite(3, seriesA, QStringLiteral("series"), {}),
                         favorite(4, 0, {}, idText(live.at(0).toObject(), "stream_id"))};
    // The extra favourite films, after the titles the history uses.
    for (int i = 5; i < films.size(); ++i)
        favorites.append(favorite(i, films[i], QStringLiteral("movie"), {}));
    m_backend.favorites().setVirtualFavorites(profileId, favorites);

    const auto watched = [&](qint64 tmdbId, const QString& type, qint64 progress, qint64 duration,
                             int minutesAgo) {
        return QJsonObject{{QStringLiteral("tmdb_id"), tmdbId},
                           {QStringLiteral("content_type"), type},
                           {QStringLiteral("progress_seconds"), progress},
                           {QStringLiteral("duration_seconds"), duration},
                           {QStringLiteral("watched_at"), toIsoDateTime(now.addSecs(-60 * minutesAgo))}};
    };
    QJsonObject seriesRow = watched(seriesB, QStringLiteral("series"), 600, 1500, 30);
    seriesRow.insert(QStringLiteral("last_season"), 1);
    seriesRow.insert(QStringLiteral("last_episode"), 4);
    seriesRow.insert(QStringLiteral("watched_episode_count"), 3);
    // The rows run from newest to oldest: 10, 30 and 60 minutes ago, then a day. The last film is
    // at 5350 of 5400 s, about 99 %, and so counts as finished; the others stand between 28 % and
    // 40 %.
    m_backend.history().setHistory(
        profileId, QJsonArray(),
        QJsonArray{watched(films[2], QStringLiteral("movie"), 1500, 5400, 10), seriesRow,
                   watched(films[3], QStringLiteral("movie"), 2400, 6000, 60),
                   watched(films[4], QStringLiteral("movie"), 5350, 5400, 24 * 60)});
}

}  // namespace tavix::fakes
