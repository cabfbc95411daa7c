/*
 * Pins down two kinds of identity used for syncing: the id computed from a category's name, source
 * and type, and the JSON body that identifies a piece of content. Category ids are compared with
 * fixed values as well as with each other, so a change in how names are normalised or hashed shows
 * up. For content, the tests check which keys the body holds for different combinations of type,
 * TMDB id and source reference.
 */
#include <gtest/gtest.h>

#include <QJsonObject>

#include "core/sync/category_identity.h"
#include "core/sync/content_identity.h"
#include "data/local/tables/local_channel.h"

namespace tavix {
namespace {

TEST(CategoryIdentity, KnownVersion5Values) {
    // Reference values from an independent RFC 4122 implementation.
    EXPECT_EQ(canonicalCategoryId(QStringLiteral("News"), QStringLiteral("src1"), QStringLiteral("live")),
              QStringLiteral("e5b4a316-d1f4-5e36-82d5-b31c6924f070"));
    // Case and surrounding spaces vary here, and the third name starts with a no-break space and
    // has an accented capital, so the fixed values cover normalisation as well as the hash.
    EXPECT_EQ(canonicalCategoryId(QStringLiteral(" news  "), QStringLiteral("src1"), QStringLiteral("movie")),
              QStringLiteral("0f5799fc-49db-5c36-a254-bf5de852f4ec"));
    EXPECT_EQ(canonicalCategoryId(QStringLiteral("\u00a0SÉRIES VF"), QStringLiteral("src1"),
                                  QStringLiteral("movie")),
              QStringLiteral("82b293b4-157a-5114-86b4-560a6189308a"));
}

TEST(CategoryIdentity, StableAcrossCallsAndSeparatedByType) {
    const QString a =
        canonicalCategoryId(QStringLiteral("News"), QStringLiteral("s"), QStringLiteral("live"));
    // "News" and " news " give one id, while another type or another source gives a different one.
    EXPECT_EQ(a, canonicalCategoryId(QStringLiteral(" news "), QStringLiteral("s"), QStringLiteral("live")));
    EXPECT_NE(a, canonicalCategoryId(QStringLiteral("News"), QStringLiteral("s"), QStringLiteral("movie")));
    EXPECT_NE(a, canonicalCategoryId(QStringLiteral("News"), QStringLiteral("t"), QStringLiteral("live")));
}

// `tmdb` and `ref` are what the cases vary; an empty `ref` stands for a row without a source
// reference.
LocalChannel identityRow(const QString& type, std::optional<qint64> tmdb,
                         const QString& ref = QStringLiteral("42")) {
    LocalChannel r;
    r.id = QStringLiteral("row");
    r.sourceId = QStringLiteral("src");
    r.sourceLocalRef = ref;
    r.type = type;
    r.cleanedName = QStringLiteral("The Matrix");
    r.tmdbId = tmdb;
    return r;
}

TEST(ContentIdentity, Bodies) {
    struct Case {
        ContentIdentity identity;
        QStringList keys;
    };
    // A film or series with a TMDB id is identified by type and id. An id of 0 counts as none, and
    // a live row ignores its id; both fall back to the channel name. The source keys come as a
    // pair: with an empty reference, `source_id` is left out too.
    const Case cases[] = {
        {ContentIdentity::fromLocalChannel(identityRow("movie", 603)),
         {"content_type", "source_id", "source_local_ref", "tmdb_id"}},
        {ContentIdentity::fromLocalChannel(identityRow("movie", 0)),
         {"channel_name", "source_id", "source_local_ref"}},
        {ContentIdentity::fromLocalChannel(identityRow("movie", std::nullopt)),
         {"channel_name", "source_id", "source_local_ref"}},
        {ContentIdentity::fromLocalChannel(identityRow("live", 603)),
         {"channel_name", "source_id", "source_local_ref"}},
        {ContentIdentity{5, std::nullopt, std::nullopt, QStringLiteral("X"), QStringLiteral("live")},
         {"channel_name"}},
        {ContentIdentity::fromLocalChannel(identityRow("series", 7, QString())), {"content_type", "tmdb_id"}},
        {ContentIdentity{}, {}},
    };
    for (const Case& c : cases) {
        const QJsonObject body = c.identity.toIdentityBody();
        // QJsonObject returns its keys sorted, so the expected lists have to be in alphabetical
        // order.
        EXPECT_EQ(body.keys(), c.keys);
    }
    const QJsonObject film = ContentIdentity::fromLocalChannel(identityRow("movie", 603)).toIdentityBody();
    EXPECT_EQ(film.value("tmdb_id").toInteger(), 603);
    EXPECT_EQ(film.value("source_local_ref").toString(), QStringLiteral("42"));
}

}  // namespace
}  // namespace tavix
