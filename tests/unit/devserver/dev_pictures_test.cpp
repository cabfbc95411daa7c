/*
 * Fetches artwork from the dev environment over HTTP and checks the generated panel that links to
 * it. One test follows the addresses in the panel's film, live and series rows to their PNG bytes
 * and compares them with a direct render call, another feeds the picture route malformed paths,
 * and the last runs category names through the cleaning and folding that yield merge keys. Each
 * test builds its own harness, so no state passes between them.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QSet>

#include "base/text/search_fold.h"
#include "core/sync/name_rules.h"
#include "dev_harness.h"
#include "fakes/dev/dev_picture_server.h"

namespace tavix {
namespace {

using fakes::DevPictureServer;
using test::DevHarness;

// Needs at least one row, since first() may not be called on an empty array. A missing or
// non-string field comes back as an empty string, which the address check in the caller then
// rejects.
QString fieldOfFirst(const QJsonArray& rows, const char* field) {
    return rows.first().toObject().value(QLatin1String(field)).toString();
}

TEST(DevPicturesTest, PanelArtworkPointsAtDecodablePicturesThatDependOnTheKeyAlone) {
    DevHarness h;
    auto& panel = h.environment->panel();
    const QString film = fieldOfFirst(panel.vodStreams(), "stream_icon");
    const QString live = fieldOfFirst(panel.liveStreams(), "stream_icon");
    const QString cover = fieldOfFirst(panel.seriesList(), "cover");
    QSet<QByteArray> bodies;
    for (const QString& address : {film, live, cover}) {
        SCOPED_TRACE(address.toStdString());
        ASSERT_TRUE(address.startsWith(h.environment->pictureUrl() + "/pictures/"));
        const HttpResponse answer = h.fetch(address);
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(answer.header("Content-Type"), QByteArray("image/png"));
        const QImage picture = QImage::fromData(answer.body, "PNG");
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), QSize(DevPictureServer::kWidth, DevPictureServer::kHeight));
        // Both samples share x = 10 and differ only in height, so the picture has to change from
        // top to bottom to pass.
        EXPECT_NE(picture.pixel(10, 10), picture.pixel(10, DevPictureServer::kHeight - 10))
            << "a gradient, not a flat fill";
        bodies.insert(answer.body);
        EXPECT_EQ(h.fetch(address).body, answer.body) << "asked again, the same picture";
    }
    EXPECT_EQ(bodies.size(), 3) << "each key its own picture";
    // Drawn from the key alone: another server draws the same bytes.
    const QString key = film.section('/', -1).chopped(4);
    // For an address ending in /film-1.png, section() takes film-1.png and chopped(4) drops the
    // four characters of .png, leaving film-1 as the key.
    EXPECT_EQ(DevPictureServer::render(key), h.fetch(film).body);
}

TEST(DevPicturesTest, AnythingButAPlainKeyIsNotFound) {
    DevHarness h;
    const QString base = h.environment->pictureUrl();
    // Each path breaks one rule: no extension, a wrong one, an empty key, a dot inside the key, an
    // escaped slash, an escaped space, a key of 65 characters, and a wrong folder.
    for (const QString& path :
         {QStringLiteral("/pictures/film-1"), QStringLiteral("/pictures/film-1.jpg"),
          QStringLiteral("/pictures/.png"), QStringLiteral("/pictures/a.b.png"),
          QStringLiteral("/pictures/..%2Fetc.png"), QStringLiteral("/pictures/a%20b.png"),
          QStringLiteral("/pictures/") + QString(65, QLatin1Char('k')) + ".png",
          QStringLiteral("/other/film-1.png")}) {
        EXPECT_EQ(h.fetch(base + path).status, 404) << path.toStdString();
    }
    // The key check holds in render itself too, not just behind the HTTP route: a bad key gives
    // empty bytes.
    EXPECT_TRUE(DevPictureServer::render(QStringLiteral("../x")).isEmpty());
}

TEST(DevPicturesTest, TheFirstLiveCategoriesFoldToOneMergeKey) {
    auto options = DevHarness::smallOptions(nullptr);
    // Five is the least that shows both sides: indices 0 to 2 must share a key, while 3 and 4 must
    // leave that group.
    options.catalogue.categoriesPerKind = 5;
    DevHarness h(options);
    const QJsonArray categories = h.environment->panel().liveCategories();
    ASSERT_EQ(categories.size(), 5);
    QStringList keys;
    QSet<QString> names;
    for (const QJsonValue& category : categories) {
        const QString name = category.toObject().value("category_name").toString();
        names.insert(name);
        keys << searchFold(NameRules::cleanCategoryName(name));
    }
    EXPECT_EQ(names.size(), 5) << "spelled differently";
    // Without this, three names cleaned down to nothing would be equal as well and pass the next
    // two checks.
    EXPECT_FALSE(keys.at(0).isEmpty());
    EXPECT_EQ(keys.at(1), keys.at(0));
    EXPECT_EQ(keys.at(2), keys.at(0));
    EXPECT_NE(keys.at(3), keys.at(0));
    EXPECT_NE(keys.at(4), keys.at(3));
}

}  // namespace
}  // namespace tavix
