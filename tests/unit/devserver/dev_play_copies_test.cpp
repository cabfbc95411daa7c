/*
 * Checks the duplicate titles that the dev panel plants in its catalogue, so that merging and
 * version choice have something to work on. Films are read straight from the panel's rows and
 * compared in pairs from both ends of the list. The series pair is compared by rows first and then
 * by episodes, which are fetched through the panel's HTTP API with the account's credentials.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include "core/quality/language_tag.h"
#include "core/xtream/xtream_client.h"
#include "dev_harness.h"
#include "fakes/dev/dev_play_copies.h"

namespace tavix {
namespace {

using test::DevHarness;

// Going through QVariant gives numbers and strings the same text form, so ids compare equal
// whichever JSON type a row uses. With toString() alone a numeric id would read as empty.
QString rowText(const QJsonValue& row, const char* key) {
    return row.toObject().value(QLatin1String(key)).toVariant().toString();
}

TEST(DevPlayCopiesTest, FilmCopiesCarryRiskyAndLanguageTagsUnderOneTmdbId) {
    DevHarness h;
    const QJsonArray films = h.environment->panel().vodStreams();
    const qsizetype last = films.size() - 1;
    struct Pair {
        qsizetype original;
        qsizetype copy;
        const char* originalEnd;
        const char* copyEnd;
    };
    // Copies are laid from the end of the list backwards: film 0 pairs with the last film, film 1
    // with the one before it.
    for (const Pair& p : {Pair{0, last, " 4K HDR VOSTFR", " 1080p x264 VF"},
                          Pair{1, last - 1, " HEVC 1080p", " 720p VOSTFR"}}) {
        const QString original = rowText(films.at(p.original), "name");
        const QString copy = rowText(films.at(p.copy), "name");
        EXPECT_TRUE(original.endsWith(QLatin1String(p.originalEnd))) << original.toStdString();
        EXPECT_TRUE(copy.endsWith(QLatin1String(p.copyEnd))) << copy.toStdString();
        // With its own tag cut off, each name must leave the same title. The tags are plain ASCII,
        // so the byte count of qstrlen equals the number of characters to chop.
        EXPECT_EQ(original.chopped(qstrlen(p.originalEnd)), copy.chopped(qstrlen(p.copyEnd)));
        EXPECT_EQ(rowText(films.at(p.original), "tmdb_id"), rowText(films.at(p.copy), "tmdb_id"));
    }
    EXPECT_EQ(extractLanguageTag(rowText(films.at(last), "name")), QStringLiteral("VF"));
    // Copies take places within the configured film count, so a count taken from the options still
    // holds.
    EXPECT_EQ(films.size(), h.environment->options().catalogue.films) << "no film is added";
}

TEST(DevPlayCopiesTest, TheLastSeriesIsACopyOfTheFirstWithoutItsLastEpisode) {
    DevHarness h;
    auto& env = *h.environment;
    const auto& spec = env.options().catalogue;
    const QJsonArray series = env.panel().seriesList();
    ASSERT_GE(series.size(), 2);
    const QJsonValue original = series.first();
    const QJsonValue copy = series.last();
    EXPECT_EQ(rowText(copy, "name"), rowText(original, "name") + QStringLiteral(" VOSTFR"));
    EXPECT_EQ(rowText(copy, "category_id"), rowText(original, "category_id"));
    // Original and copy are each held against the same id, which also proves that they share it.
    EXPECT_EQ(rowText(copy, "tmdb_id").toLongLong(), fakes::devSeriesCopyTmdbId(env.panel()));
    EXPECT_EQ(rowText(original, "tmdb_id").toLongLong(), fakes::devSeriesCopyTmdbId(env.panel()));

    // Lists a series' episodes as "season:episode" keys. The credentials are percent-encoded
    // because they go into a query string, where a character such as & would end the value early.
    const auto episodeKeys = [&](const QString& seriesId) {
        const QString url = env.panelUrl() +
                            "/player_api.php?username=" + XtreamClient::encodeComponent(env.panelUsername()) +
                            "&password=" + XtreamClient::encodeComponent(env.panelPassword()) +
                            "&action=get_series_info&series_id=" + seriesId;
        QStringList keys;
        const QJsonObject seasons = h.fetch(url).json.toObject().value("episodes").toObject();
        for (const QString& season : seasons.keys())
            for (const QJsonValue& e : seasons.value(season).toArray())
                keys.append(season + QLatin1Char(':') + rowText(e, "episode_num"));
        return keys;
    };
    const QStringList full = episodeKeys(rowText(original, "series_id"));
    QStringList lacking = episodeKeys(rowText(copy, "series_id"));
    // The full series must have every configured episode first; otherwise an episode missing from
    // both would go unnoticed below.
    ASSERT_EQ(full.size(), spec.seasonsPerSeries * spec.episodesPerSeason);
    // With 2 seasons of 3 episodes, for example, this is "2:3".
    const QString lastKey = QStringLiteral("%1:%2").arg(spec.seasonsPerSeries).arg(spec.episodesPerSeason);
    EXPECT_FALSE(lacking.contains(lastKey));
    lacking.append(lastKey);
    // Once the missing key is put back, the two must match as sets, so the copy lacks exactly that
    // one episode and the order of the listing plays no part.
    EXPECT_EQ(QSet<QString>(lacking.begin(), lacking.end()), QSet<QString>(full.begin(), full.end()));
}

}  // namespace
}  // namespace tavix
