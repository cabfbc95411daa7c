#include <gtest/gtest.h>

#include <QJsonArray>
#include <QSet>

#include "core/sync/name_rules.h"
#include "dev_harness.h"
#include "fakes/xtream/fake_xtream_panel.h"

namespace tavix {
namespace {

using test::DevHarness;

// The demo account may play two streams at once; a third device is refused
// with the names of the profile and device that hold a slot.
TEST(DevStreamsTest, TheDemoAccountPlaysTwoStreamsAtOnce) {
    DevHarness h;
    h.signIn();
    const auto startOn = [&](const QString& device) {
        return DevHarness::statusOf(h.backendClient->post(
            QStringLiteral("/streams/start"),
            QJsonObject{{"device_id", device}, {"profile_id", "p"}, {"device_name", "Box " + device}}));
    };
    EXPECT_EQ(startOn(QStringLiteral("one")), 200);
    EXPECT_EQ(startOn(QStringLiteral("two")), 200);
    EXPECT_EQ(startOn(QStringLiteral("three")), 409);
    EXPECT_EQ(startOn(QStringLiteral("two")), 200) << "a device starting again keeps its slot";
}

// The generated catalogue's quality copies: a film twice under one TMDB id,
// a station twice under one name in one category, and the counts unchanged.
TEST(DevStreamsTest, QualityCopiesShareTheTitleOrTheStationName) {
    fakes::XtreamCatalogueSpec spec{
        .seed = 7, .films = 12, .liveChannels = 10, .series = 0, .categoriesPerKind = 3, .qualityCopies = 3};
    QJsonArray vodCategories, films, seriesCategories, series, liveCategories, live;
    fakes::FakeXtreamPanel::generate(spec, vodCategories, films, seriesCategories, series, liveCategories,
                                     live);
    ASSERT_EQ(films.size(), 12);
    ASSERT_EQ(live.size(), 10);
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        const QJsonObject film = films.at(j).toObject();
        const QJsonObject filmCopy = films.at(11 - j).toObject();
        EXPECT_EQ(film.value("tmdb_id").toInt(), filmCopy.value("tmdb_id").toInt());
        EXPECT_GT(film.value("tmdb_id").toInt(), 0);

        const QJsonObject station = live.at(j).toObject();
        const QJsonObject stationCopy = live.at(9 - j).toObject();
        const QString name = station.value("name").toString();
        const QString copyName = stationCopy.value("name").toString();
        EXPECT_NE(name, copyName);
        EXPECT_EQ(NameRules::cleanDisplayName(name, 2026), NameRules::cleanDisplayName(copyName, 2026));
        EXPECT_NE(NameRules::extractLiveQualityTag(name), NameRules::extractLiveQualityTag(copyName));
        EXPECT_EQ(station.value("category_id"), stationCopy.value("category_id"));
    }
    QSet<QString> ids;
    for (const QJsonValue& value : live)
        ids.insert(value.toObject().value("stream_id").toVariant().toString());
    EXPECT_EQ(ids.size(), 10) << "every copy keeps a stream of its own";
}

}  // namespace
}  // namespace tavix
