/*
 * Runs the storage of downloaded subtitles against a real temporary folder and an in-memory
 * preference store. Saving writes the bytes to a path built from channel, language and format,
 * then records that file in a JSON registry kept as one preference string. The tests check the two
 * sides separately: the file is read back from disk, the registry through the storage or from the
 * raw preference text.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include "base/storage/memory_preference_store.h"
#include "core/opensubtitles/stored_subtitle_files.h"
#include "fakes/time/manual_clock.h"
#include "support/wait_for.h"

namespace tavix {
namespace {

class StoredSubtitleFilesTest : public ::testing::Test {
protected:
    QByteArray fileAt(const QString& path) {
        // An unreadable file gives a marker instead of empty bytes, so a failed save cannot pass
        // for an empty file.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QString folder() const { return QDir(documents.path()).filePath("subtitles"); }
    OsStoredSubtitle save(const QByteArray& bytes, const QString& channel, const QString& format,
                          const QString& language) {
        return test::waitFor(storage.save(bytes, channel, 5, QStringLiteral("name.srt"), format, language));
    }

    // The storage is built from the three members above it, and members are initialised in
    // declaration order, so it has to stay last.
    QTemporaryDir documents;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<MemoryPreferenceStore> preferences = std::make_shared<MemoryPreferenceStore>();
    OpenSubtitlesSubStorage storage{documents.path(), preferences, clock};
};

TEST_F(StoredSubtitleFilesTest, FileNamesAreBuiltFromSafeParts) {
    struct Case {
        QString channel, format, language, expectedName;
    };
    // Colon, slash, backslash, dot and space each become one underscore, while a hyphen stays. In
    // the fourth case "../../" gives six underscores; the separator plus "../" before the x gives
    // four. Of the formats here only vtt keeps its own extension, and ass is stored as .srt.
    const QList<Case> cases{
        {"movie:12/3.4 x", "srt", "pt-BR", "movie_12_3_4_x_pt-BR.srt"},
        {"ep-1", "vtt", "en", "ep-1_en.vtt"},
        {"ep-1", "ass", "en", "ep-1_en.srt"},
        {"../../etc/passwd", "srt", "../x", "______etc_passwd____x.srt"},
        {"a\\b", "srt", "fr", "a_b_fr.srt"},
    };
    for (const Case& c : cases) {
        const QString path = storage.pathFor(c.channel, c.format, c.language);
        EXPECT_EQ(path, QDir(folder()).filePath(c.expectedName)) << c.channel.toStdString();
        EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(folder()).absoluteFilePath());
    }
}

TEST_F(StoredSubtitleFilesTest, FirstSaveMakesTheFolderAndRegistersTheFile) {
    ASSERT_FALSE(QDir(folder()).exists());
    const OsStoredSubtitle saved = save("ASS-BYTES", "movie:1", "ass", "en");
    EXPECT_TRUE(QDir(folder()).exists());
    EXPECT_TRUE(saved.filePath.endsWith("movie_1_en.srt"));
    EXPECT_EQ(fileAt(saved.filePath), "ASS-BYTES");
    // The entry keeps the real format although the file name ends in .srt, so the extension cannot
    // be used to tell the format.
    EXPECT_EQ(saved.format, "ass");
    EXPECT_EQ(saved.downloadedAt, clock->now());

    const auto registry = storage.readRegistry();
    ASSERT_EQ(registry.size(), 1);
    // The key joins the raw channel id and the language, so the colon that the file name loses is
    // kept here.
    const OsStoredSubtitle entry = registry.value("movie:1:en");
    EXPECT_EQ(entry.filePath, saved.filePath);
    EXPECT_EQ(entry.format, "ass");
    EXPECT_EQ(entry.fileId, 5);
    EXPECT_EQ(entry.fileName, QString("name.srt"));
    const QJsonObject json =
        QJsonDocument::fromJson(preferences->getString("os_sub_registry")->toUtf8()).object();
    EXPECT_EQ(json.value("movie:1:en").toObject().keys().size(), 7);
}

TEST_F(StoredSubtitleFilesTest, LaterSavesReplaceTheEntry) {
    const OsStoredSubtitle first = save("one", "c1", "srt", "en");
    const OsStoredSubtitle second = save("two", "c1", "srt", "en");
    EXPECT_EQ(first.filePath, second.filePath);
    EXPECT_EQ(fileAt(second.filePath), "two");
    const OsStoredSubtitle third = save("three", "c1", "vtt", "en");
    // A new format means a new path. The older .srt stays on disk, but the single entry for c1:en
    // now points to the .vtt.
    EXPECT_TRUE(QFile::exists(first.filePath));
    EXPECT_EQ(fileAt(third.filePath), "three");
    const auto registry = storage.readRegistry();
    ASSERT_EQ(registry.size(), 1);
    EXPECT_EQ(registry.value("c1:en").filePath, third.filePath);
    save("fr", "c1", "srt", "fr");
    EXPECT_EQ(storage.readRegistry().size(), 2);
}

TEST_F(StoredSubtitleFilesTest, OverlappingSavesBothStayRegistered) {
    // Both saves start before either is awaited. They update the same preference string, so a save
    // working from a stale copy would lose the other's entry.
    auto a = storage.save("a", "c1", 1, std::nullopt, "srt", "en");
    auto b = storage.save("b", "c2", 2, std::nullopt, "srt", "en");
    test::waitFor(a);
    test::waitFor(b);
    EXPECT_EQ(storage.readRegistry().size(), 2);
}

TEST_F(StoredSubtitleFilesTest, UnreadableRegistriesCountAsEmpty) {
    for (const QString& text :
         {QStringLiteral("not json"), QStringLiteral("[1,2]"), QStringLiteral(R"({"a:en": 5})"),
          QStringLiteral(R"({"a:en": {"channelId": "a", "languageCode": "en"}})"),
          QStringLiteral(R"({"a:en": {"channelId": 7, "languageCode": "en", "filePath": "/x"}})")}) {
        test::waitFor(preferences->setString("os_sub_registry", text));
        EXPECT_TRUE(storage.readRegistry().isEmpty()) << text.toStdString();
    }
    save("x", "c9", "srt", "de");
    EXPECT_EQ(storage.readRegistry().keys(), QStringList{"c9:de"});
}

TEST_F(StoredSubtitleFilesTest, MissingFormatAndDateReadAsDefaults) {
    const OsStoredSubtitle entry = OsStoredSubtitle::fromJson(
        QJsonObject{{"channelId", "c"}, {"languageCode", "en"}, {"filePath", "/p"}});
    EXPECT_EQ(entry.format, "srt");
    EXPECT_EQ(entry.downloadedAt.toMSecsSinceEpoch(), 0);
    EXPECT_EQ(entry.fileId, std::nullopt);
    const OsStoredSubtitle again = OsStoredSubtitle::fromJson(entry.toJson());
    EXPECT_EQ(again.downloadedAt.toMSecsSinceEpoch(), 0);
    // An absent key would read as undefined, for which isNull() is false, so this needs an
    // explicit null in the JSON.
    EXPECT_TRUE(entry.toJson().value("fileName").isNull());
}

TEST_F(StoredSubtitleFilesTest, AFolderThatCannotBeMadeFailsAndRegistersNothing) {
    // A plain file at the folder's path keeps the directory from being created.
    QFile blocker(folder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(save("x", "c", "srt", "en"), std::exception);
    EXPECT_FALSE(preferences->getString("os_sub_registry"));
}

}  // namespace
}  // namespace tavix
