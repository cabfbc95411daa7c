/*
 * Checks what fills the tiled background of the sign-in pages: which poster addresses are accepted
 * from the backend, and where the tiles are placed. MosaicLayout works from page size, column
 * count and posters alone, so its tests need no backend. Colours take the place of posters when
 * there are none.
 */
#include <gtest/gtest.h>
#include <QJsonDocument>

#include "core/signin/mosaic_layout.h"
#include "core/signin/showcase_posters.h"
#include "signin_harness.h"
#include "wait_for.h"

namespace tavix {
namespace {

using fakes::InjectedFailure;
using test::SigninHarness;

// QJsonDocument reads an array or object at the top level, so the text is wrapped in an array to
// let a bare null through.
QJsonValue parseJson(const char* json) {
    return QJsonDocument::fromJson(QByteArray("[") + json + "]").array().at(0);
}

// Bad entries are skipped one by one and the rest keep their order, but a wrong shape around them,
// such as a bare array or another key, gives an empty list.
TEST(ShowcasePosters, KeepsOnlyTextWebAddresses) {
    const struct {
        const char* body;
        QStringList posters;
    } cases[] = {
        {R"({"posters": ["https://img/a.jpg", 7, "https://img/b.jpg"]})",
         {QStringLiteral("https://img/a.jpg"), QStringLiteral("https://img/b.jpg")}},
        {R"(["https://img/a.jpg"])", {}},
        {R"({"items": ["https://img/a.jpg"]})", {}},
        {R"({"posters": "https://img/a.jpg"})", {}},
        {R"({"posters": ["file:///etc/passwd", "http://img/c.jpg", null]})",
         {QStringLiteral("http://img/c.jpg")}},
        {"null", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(showcase_posters::parse(parseJson(c.body)), c.posters) << c.body;
}

TEST(ShowcasePosters, FetchesFromTheBackendAndFallsBackToNone) {
    SigninHarness h;
    h.backend->setShowcasePosters(QJsonArray{QStringLiteral("https://img/a.jpg"), 3});
    auto loaded = showcase_posters::fetch(h.client);
    EXPECT_EQ(test::waitFor(loaded), QStringList{QStringLiteral("https://img/a.jpg")});

    h.backend->injectFailure("GET", QStringLiteral("/public/showcase-posters"), InjectedFailure::dropped());
    auto failed = showcase_posters::fetch(h.client);
    EXPECT_EQ(test::waitFor(failed), QStringList());
}

TEST(MosaicLayout, ThreeColumnsOnA900By700Page) {
    // Three columns on 900 give a width of 300 and a height of 450, one and a half times that.
    // With four tiles to a column, index 4 is the top of the second column, at -0.55 * 450 =
    // -247.5, and the next one down is at 202.5.
    const auto tiles = MosaicLayout::tiles(900, 700, 3, {});
    ASSERT_EQ(tiles.size(), 12u);
    for (const auto& tile : tiles) {
        EXPECT_DOUBLE_EQ(tile.width, 300);
        EXPECT_DOUBLE_EQ(tile.height, 450);
    }
    // Column by column, each shifted up by its offset.
    EXPECT_EQ(tiles[4].number, 4);
    EXPECT_DOUBLE_EQ(tiles[4].x, 300);
    EXPECT_DOUBLE_EQ(tiles[4].y, -0.55 * 450);
    EXPECT_DOUBLE_EQ(tiles[5].y, 450 - 0.55 * 450);
    EXPECT_DOUBLE_EQ(tiles[8].x, 600);
    EXPECT_DOUBLE_EQ(tiles[8].y, -0.28 * 450);
    EXPECT_DOUBLE_EQ(tiles[3].y, 3 * 450);
}

TEST(MosaicLayout, PostersAlternateInNumberOrder) {
    const QStringList posters{QStringLiteral("a"), QStringLiteral("b")};
    const auto tiles = MosaicLayout::tiles(900, 700, 3, posters);
    for (const auto& tile : tiles) {
        EXPECT_EQ(tile.poster, posters.at(tile.number % 2));
        EXPECT_TRUE(tile.fromColor.isEmpty());
    }
    EXPECT_EQ(tiles[0].poster, QStringLiteral("a"));
    EXPECT_EQ(tiles[1].poster, QStringLiteral("b"));
    EXPECT_EQ(tiles[4].poster, QStringLiteral("a"));
}

TEST(MosaicLayout, FallbackTilesUseThePaletteThreeApart) {
    const auto tiles = MosaicLayout::tiles(900, 700, 3, {});
    EXPECT_EQ(tiles[0].fromColor, QStringLiteral("#ff3a2e2a"));
    EXPECT_EQ(tiles[0].toColor, QStringLiteral("#ff2e382e"));
    // Tile 5 ends in colour 5 + 3 = 8, which wraps round to the colour tile 0 starts from.
    EXPECT_EQ(tiles[5].fromColor, QStringLiteral("#ff2a2e3a"));
    EXPECT_EQ(tiles[5].toColor, QStringLiteral("#ff3a2e2a"));
    EXPECT_TRUE(tiles[5].poster.isEmpty());
}

TEST(MosaicLayout, OffsetsRepeatAfterEightColumnsAndEmptyPagesHaveNoTiles) {
    const auto tiles = MosaicLayout::tiles(900, 300, 9, {});
    // Nine columns on 900 make tiles 100 wide and 150 high. At four to a column, index 32 is the
    // top of the ninth column, which has the same offset as the first.
    const int rows = MosaicLayout::tilesPerColumn(300, 150);
    EXPECT_EQ(rows, 4);
    EXPECT_DOUBLE_EQ(tiles[8 * rows].y, tiles[0].y);
    EXPECT_TRUE(MosaicLayout::tiles(0, 700, 3, {}).empty());
    EXPECT_TRUE(MosaicLayout::tiles(900, 700, 0, {}).empty());
}

}  // namespace
}  // namespace tavix
