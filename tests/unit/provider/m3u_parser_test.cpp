#include <gtest/gtest.h>

#include "core/m3u/m3u_parser.h"
#include "core/m3u/m3u_v3_parser.h"
#include "core/sync/category_identity.h"
#include "wait_for.h"

namespace tavix {
namespace {

QList<M3UEntry> parse(const char* text) {
    return M3UParser::parse(QString::fromUtf8(text), 2026);
}

TEST(M3UParser, LineGrammar) {
    struct Case {
        const char* playlist;
        QStringList names;
        QStringList urls;
    };
    const Case cases[] = {
        {"#EXTM3U\n#EXTINF:-1 tvg-id=\"a\" group-title=\"News\",CNN HD\nhttp://x/1\n",
         {"CNN HD"},
         {"http://x/1"}},
        {"\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:-1,One\r\nhttp://x/1\r\n", {"One"}, {"http://x/1"}},
        {"#EXTINF:-1,One\n#EXTVLCOPT:foo\nhttp://x/1\n", {"One"}, {"http://x/1"}},
        {"#EXTINF:-1,First\n#EXTINF:-1,Second\nhttp://x/2\n", {"Second"}, {"http://x/2"}},
        {"http://x/orphan\n#EXTINF:-1,A\nhttp://x/a", {"A"}, {"http://x/a"}},
        {"#EXTINF:-1,Movie, The\nhttp://x/1\n", {"The"}, {"http://x/1"}},
        {"#EXTINF:-1 tvg-name=\"Named\"\nhttp://x/1\n#EXTINF:-1 tvg-id=\"z\"\nhttp://x/2\n",
         {"Named"},
         {"http://x/1"}},
        {"#EXTINF:-1,   \nhttp://x/1\n", {}, {}},
        {"", {}, {}},
    };
    for (const Case& c : cases) {
        const auto entries = parse(c.playlist);
        QStringList names;
        QStringList urls;
        for (const auto& e : entries) {
            names << e.rawName;
            urls << e.streamUrl;
        }
        EXPECT_EQ(names, c.names) << c.playlist;
        EXPECT_EQ(urls, c.urls) << c.playlist;
    }
}

TEST(M3UParser, Attributes) {
    const auto entries = parse(
        "#EXTINF:-1 tvg-logo=\"http://l/1.png\" tvg-id=\"first\" x-odd='q' group-title=\"A, B\" "
        "tvg-id=\"second\",Name group-title=\"Late\"\nhttp://x/1\n");
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].tvgId, QStringLiteral("second"));     // a later attribute replaces an earlier one
    EXPECT_EQ(entries[0].groupTitle, QStringLiteral("Late"));  // attributes in the title part count too
    EXPECT_EQ(entries[0].logo, QStringLiteral("http://l/1.png"));
    EXPECT_EQ(entries[0].rawName, QStringLiteral("Name group-title=\"Late\""));
}

TEST(M3UParser, TypeDetection) {
    struct Case {
        const char* group;
        const char* name;
        const char* type;
    };
    const Case cases[] = {
        {"Séries VF", "Anything", "series"},
        {"Films", "Anything", "movie"},
        {"Sports", "Show S01E02", "series"},
        {"Sports", "Show s1 e2 extra", "series"},
        {"Sports", "S01E02", "live"},
        {"Sports", "Show S123E1", "live"},
        {"TV Shows", "x", "series"},
        {"VOD", "x", "movie"},
        {"News", "CNN", "live"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(M3UParser::detectType(QString::fromUtf8(c.group), QString::fromUtf8(c.name)),
                  QString::fromUtf8(c.type))
            << c.group << " / " << c.name;
    }
    EXPECT_EQ(M3UParser::parseSeriesInfo(QStringLiteral("My Show  S02 E10 Title")),
              (SeriesInfo{QStringLiteral("My Show"), 2, 10}));
    EXPECT_EQ(M3UParser::parseSeriesInfo(QStringLiteral("Plain")), SeriesInfo{});
}

TEST(M3uV3Parser, RowsKeysAndCategories) {
    const auto entries = parse(
        "#EXTM3U\n"
        "#EXTINF:-1 tvg-id=\"cnn\" group-title=\"Sport\",CNN FHD\nhttp://x/1\n"
        "#EXTINF:-1 tvg-id=\"cnn\" group-title=\"Sport\",CNN copy\nhttp://x/2\n"
        "#EXTINF:-1 group-title=\"sport \",Other\nhttp://x/3\n"
        "#EXTINF:-1,No group\nhttp://x/4\n"
        "#EXTINF:-1,No group again\nhttp://x/4\n"
        "#EXTINF:-1 group-title=\"Films\" tvg-logo=\"http://l/1\",Le Film 2019 FHD\nhttp://x/5\n");
    const auto r = M3uV3Parser::parseV3(entries, QStringLiteral("src"));
    ASSERT_EQ(qsizetype(r.channels.size()), 4);
    ASSERT_EQ(qsizetype(r.links.size()), 4);
    ASSERT_EQ(qsizetype(r.categories.size()), 4);

    EXPECT_EQ(r.categories[0].id.value(), r.categories[1].id.value());  // Sport / "sport "
    EXPECT_EQ(r.categories[0].displayOrder.value(), 0);
    EXPECT_EQ(r.categories[1].displayOrder.value(), 1);
    EXPECT_EQ(r.categories[2].name.value(), QStringLiteral("Uncategorized"));
    EXPECT_EQ(r.categories[3].type.value(), QStringLiteral("movie"));
    EXPECT_EQ(r.categories[3].displayOrder.value(), 0);  // orders run per type

    const auto& cnn = r.channels[0];
    EXPECT_EQ(cnn.sourceLocalRef.value(), QStringLiteral("cnn"));
    EXPECT_EQ(cnn.quality.value(), QStringLiteral("1080p"));  // no live tag for playlists
    EXPECT_EQ(cnn.liveGroupKey.value(), QStringLiteral("cnn"));
    EXPECT_EQ(cnn.streamUrl.value(), QStringLiteral("http://x/1"));
    EXPECT_EQ(r.channels[2].sourceLocalRef.value(), QStringLiteral("http://x/4"));
    EXPECT_FALSE(r.channels[2].tvgId.isPresent());
    const auto& film = r.channels[3];
    EXPECT_EQ(film.cleanedName.value(), QStringLiteral("Le Film (2019)"));
    EXPECT_EQ(film.year.value(), 2019);
    EXPECT_EQ(film.sourcePosterUrl.value(), QStringLiteral("http://l/1"));
    EXPECT_EQ(film.sourceOrder.value(), 3);
    EXPECT_FALSE(film.liveGroupKey.isPresent());
    EXPECT_FALSE(film.xtreamId.isPresent());
    EXPECT_EQ(r.links[3].categoryId.value(),
              canonicalCategoryId(QStringLiteral("Films"), QStringLiteral("src"), QStringLiteral("movie")));
}

TEST(M3uV3Parser, WorkerGivesTheSameRows) {
    const QString text = QStringLiteral("#EXTM3U\n#EXTINF:-1 group-title=\"News\",CNN\nhttp://x/1\n");
    const auto r = test::waitFor(M3uV3Parser::parsePlaylistOnWorker(text, QStringLiteral("s"), 2026));
    ASSERT_EQ(qsizetype(r.channels.size()), 1);
    EXPECT_EQ(r.channels[0].cleanedName.value(), QStringLiteral("CNN"));
}

}  // namespace
}  // namespace tavix
