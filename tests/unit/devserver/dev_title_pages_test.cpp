/*
 * Checks what a title's detail page needs from the dev environment: pictures in the right shapes,
 * and JSON for films, series and actors. The first test fetches pictures and a share page straight
 * from their hosts without signing in. The second signs in, creates a profile and follows ids from
 * one answer to the next, from the panel's series to its credits and on to a cast member's page.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>

#include "dev_harness.h"
#include "fakes/backend/fake_sync_routes.h"
#include "fakes/dev/dev_picture_server.h"
#include "fakes/dev/dev_title_details.h"

namespace tavix {
namespace {

using test::DevHarness;

// Sends the request through the signed-in client and waits for it. An answer that is not a JSON
// object becomes an empty one, so the checks on its fields fail rather than crash.
QJsonObject devTitleGet(DevHarness& h, const QString& path) {
    auto request = h.backendClient->get(path);
    return test::waitFor(std::move(request)).json.toObject();
}

TEST(DevTitlePagesTest, PicturesComeInTheShapesTheDetailPageShows) {
    DevHarness h;
    const QString host = h.environment->pictureUrl();
    const QImage backdrop = QImage::fromData(h.fetch(host + "/pictures/backdrop-movie-1.png").body, "PNG");
    // Covers a failed decode too: a null image is 0 by 0, and 0 is not greater than 0.
    EXPECT_GT(backdrop.width(), backdrop.height()) << "a backdrop is landscape";
    const QImage logo = QImage::fromData(h.fetch(host + "/pictures/logo-movie-1.png").body, "PNG");
    ASSERT_FALSE(logo.isNull());
    EXPECT_TRUE(logo.hasAlphaChannel());
    // An alpha channel alone could still be fully opaque, so the corner pixel has to be
    // transparent as well.
    EXPECT_EQ(qAlpha(logo.pixel(0, 0)), 0) << "a logo stands on the backdrop";
    // The image service's shape answers the same picture at every size.
    const QByteArray poster = h.fetch(host + "/pictures/person-7012.png").body;
    // The size part of the path, w185 or w780, is required but does not change the bytes; without
    // it the address is not found.
    EXPECT_EQ(h.fetch(h.environment->imageServiceUrl() + "/w185/person-7012.png").body, poster);
    EXPECT_EQ(h.fetch(h.environment->imageServiceUrl() + "/w780/person-7012.png").body, poster);
    EXPECT_EQ(h.fetch(h.environment->imageServiceUrl() + "/person-7012.png").status, 404);
    // Share links lead to a page.
    const HttpResponse page = h.fetch(h.environment->webUrl() + "/detail/movie/949");
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(page.body.contains("movie/949"));
}

TEST(DevTitlePagesTest, SeriesUnheldFilmsAndActorsHaveTheirPages) {
    DevHarness h;
    h.signIn();
    const QJsonObject created = h.createProfile(QStringLiteral("Ada"), h.wizardSource(), "titles");
    const QString profile = created.value("profile").toObject().value("id").toString();
    ASSERT_FALSE(profile.isEmpty());

    // Asks for the first id of the range set aside for films the panel does not hold. Such a title
    // still needs a name, a logo and a backdrop.
    const QJsonObject unheld = devTitleGet(
        h, QStringLiteral("/profiles/%1/detail/movie/%2").arg(profile).arg(fakes::kDevUnheldFilmBase));
    EXPECT_FALSE(unheld.value("title").toString().isEmpty());
    EXPECT_FALSE(unheld.value("logo_url").toString().isEmpty());
    EXPECT_FALSE(unheld.value("backdrop_url").toString().isEmpty());

    // Builds the TMDB id from a fixed base plus the panel's own series_id: a series_id of 5 gives
    // base + 5. The detail and credits routes are then asked with that sum, not with the panel's
    // id.
    const qint64 seriesId =
        fakes::FakeSyncRoutes::kResolvedTmdbBase +
        h.environment->panel().seriesList().first().toObject().value("series_id").toVariant().toLongLong();
    const QJsonObject series =
        devTitleGet(h, QStringLiteral("/profiles/%1/detail/series/%2").arg(profile).arg(seriesId));
    EXPECT_FALSE(series.value("overview").toString().isEmpty());
    const QJsonObject credits =
        devTitleGet(h, QStringLiteral("/profiles/%1/tmdb/series/%2/credits").arg(profile).arg(seriesId));
    // ASSERT, because first() on the next line may not be called on an empty cast.
    ASSERT_FALSE(credits.value("cast").toArray().isEmpty());
    const QJsonObject member = credits.value("cast").toArray().first().toObject();
    EXPECT_TRUE(member.value("profile_url").toString().contains("/w185/"));

    // The cast member's page carries the same name and a portrait the page can enlarge.
    const qint64 person = member.value("id").toInteger();
    // The id comes from the credits answer, so this proves that the link between the two pages
    // holds, not just that some actor exists.
    const QJsonObject actor =
        devTitleGet(h, QStringLiteral("/profiles/%1/actors/%2").arg(profile).arg(person));
    const QJsonObject facts = actor.value("person").toObject();
    EXPECT_EQ(facts.value("name").toString(), member.value("name").toString());
    EXPECT_TRUE(facts.value("profile_url").toString().contains("/w185/"));
    EXPECT_FALSE(actor.value("filmography_items").toArray().isEmpty());
}

}  // namespace
}  // namespace tavix
