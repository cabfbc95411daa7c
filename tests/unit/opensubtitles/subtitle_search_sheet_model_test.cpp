/*
 * Drives the model behind the subtitle search sheet with the real client, account and file
 * storage, while a fake HTTP service answers the requests. A search fills the list of languages
 * and the rows of the selected one; a download fetches a file, stores and registers it, then hands
 * path and language to a callback. The tests watch the model's getters and signals, the requests
 * the service recorded and the shared preference store. Each search or download returns something
 * to wait on, and results are checked only after that wait.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "base/storage/memory_preference_store.h"
#include "base/storage/memory_secure_store.h"
#include "core/api/request_error.h"
#include "core/opensubtitles/subtitle_language_names.h"
#include "core/opensubtitles/subtitle_search_sheet_model.h"
#include "fakes/subtitles/fake_subtitle_service.h"
#include "fakes/time/manual_clock.h"
#include "l10n/translations.h"
#include "support/wait_for.h"

namespace tavix {
namespace {

using fakes::FakeSubtitleService;

// Builds a search result with exactly one file, named after its id: 31 gives f31.srt. Anything in
// extra goes along to the fake service's own builder.
QJsonObject item(const QString& language, qint64 downloads, qint64 fileId, const QJsonObject& extra = {}) {
    return FakeSubtitleService::item(
        language, downloads,
        QJsonArray{FakeSubtitleService::file(fileId, QStringLiteral("f%1.srt").arg(fileId))}, extra);
}

class SubtitleSearchSheetTest : public ::testing::Test {
protected:
    // The order matters: the service must be running before its address goes into the client's
    // settings, and the account is restored before a sheet reads its state. One test calls this a
    // second time to rebuild client and account from a changed secure store.
    void SetUp() override {
        installTranslations(QStringLiteral("en"));
        ASSERT_TRUE(service.start());
        auto storage = std::make_shared<OpenSubtitlesStorage>(preferences, secure, clock);
        client = std::make_shared<OpenSubtitlesClient>(
            OpenSubtitlesClient::Settings{
                .baseUrl = service.apiUrl(), .apiKey = FakeSubtitleService::kApiKey, .clock = clock},
            storage);
        account = std::make_unique<OpenSubtitlesNotifier>(client);
        test::waitFor(account->restore());
        files = std::make_shared<OpenSubtitlesSubStorage>(documents.path(), preferences, clock);
    }

    // Returns a sheet whose first search has already finished, so callers can read languages and
    // rows at once. The sheet gets a raw pointer to the account and a callback that captures the
    // fixture, so it must not outlive the test body.
    std::unique_ptr<SubtitleSearchSheetModel> openSheet(std::optional<QString> preferred,
                                                        std::optional<int> season = std::nullopt,
                                                        std::optional<int> episode = std::nullopt) {
        auto sheet = std::make_unique<SubtitleSearchSheetModel>(
            SubtitleSearchRequest{.channelId = QStringLiteral("movie:42"),
                                  .tmdbId = 603,
                                  .season = season,
                                  .episode = episode,
                                  .preferredLanguage = preferred},
            account.get(), files, [this](QString path, QString language) {
                loaded.append({path, language});
            });
        test::waitFor(sheet->search());
        return sheet;
    }

    // Language codes in the order the sheet lists them, which lets a test compare order and
    // merging in one step.
    static QStringList codes(const SubtitleSearchSheetModel& sheet) {
        QStringList list;
        for (const QVariant& language : sheet.languages())
            list << language.toMap().value("code").toString();
        return list;
    }

    FakeSubtitleService service;
    QTemporaryDir documents;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<MemoryPreferenceStore> preferences = std::make_shared<MemoryPreferenceStore>();
    std::shared_ptr<MemorySecureStore> secure = std::make_shared<MemorySecureStore>();
    std::shared_ptr<OpenSubtitlesClient> client;
    std::unique_ptr<OpenSubtitlesNotifier> account;
    std::shared_ptr<OpenSubtitlesSubStorage> files;
    // Path and language of each finished download, in call order; it stays empty when a download
    // fails or is cancelled.
    QList<std::pair<QString, QString>> loaded;
};

TEST_F(SubtitleSearchSheetTest, LanguageChoiceOnOpening) {
    struct Case {
        const char* name;
        QJsonArray results;
        std::optional<QString> preferred;
        QString expectedLanguage;
    };
    // Without a preference French wins even with 10 downloads against 90. If French is missing,
    // the language with more downloads is taken: de with 100 beats en with 90 although en comes
    // first. A listed preference wins whatever its downloads, but the comparison is exact, so "ES"
    // does not find "es" and en is chosen. With no results at all there is nothing to choose from,
    // and the preference stays selected.
    const QList<Case> cases{
        {"no preference, French present", {item("en", 90, 1), item("fr", 10, 2)}, std::nullopt, "fr"},
        {"no preference, no French", {item("en", 90, 1), item("de", 100, 2)}, std::nullopt, "de"},
        {"preference present with fewer downloads", {item("en", 90, 1), item("es", 10, 2)}, "es", "es"},
        {"upper-case preference never matches", {item("en", 90, 1), item("es", 10, 2)}, "ES", "en"},
        {"\"no\" picks Norwegian when listed", {item("en", 90, 1), item("no", 10, 2)}, "no", "no"},
        {"\"no\" otherwise gives way", {item("en", 90, 1)}, "no", "en"},
        {"an empty result keeps the choice", {}, "it", "it"},
    };
    for (const Case& c : cases) {
        // Each case replaces the service's answer and opens a new sheet, so no selection carries
        // over from the case before.
        service.pages = {c.results};
        const auto sheet = openSheet(c.preferred);
        EXPECT_EQ(sheet->selectedLanguage(), c.expectedLanguage) << c.name;
        EXPECT_FALSE(sheet->loading()) << c.name;
        for (const OsSubtitleFile& file : sheet->filteredResults())
            EXPECT_EQ(SubtitleSearchSheetModel::languageKey(file), c.expectedLanguage) << c.name;
        if (c.results.isEmpty()) {
            EXPECT_TRUE(sheet->rows().isEmpty());
        }
    }
}

TEST_F(SubtitleSearchSheetTest, LanguagesInOrderOfFirstAppearanceWithTheirNames) {
    // Five results give four languages: codes are compared in lower case, so pt-BR and pt-br fall
    // together and keep the place of the first. An empty code is listed as "unknown".
    service.pages = {QJsonArray{item("pt-BR", 100, 1), item("xx", 80, 2), item("", 70, 3),
                                item("pt-br", 60, 4), item("en", 50, 5)}};
    const auto sheet = openSheet("pt-br");
    EXPECT_EQ(codes(*sheet), (QStringList{"pt-br", "xx", "unknown", "en"}));
    const QVariantList languages = sheet->languages();
    EXPECT_EQ(languages.at(0).toMap().value("label"), "Português (Brasil)");
    // A code without an entry in the name table is shown in upper case instead.
    EXPECT_EQ(languages.at(1).toMap().value("label"), "XX");
    EXPECT_EQ(languages.at(2).toMap().value("label"), "UNKNOWN");
    // Both spellings of Brazilian Portuguese count as the selected language, hence two rows.
    EXPECT_EQ(sheet->rows().size(), 2);
    EXPECT_EQ(sheet->selectedLanguageIndex(), 0);

    // The spy starts after the first search, so it counts only the signals of the selections
    // below.
    QSignalSpy changed(sheet.get(), &SubtitleSearchSheetModel::changed);
    const int searches = service.server().requests(QStringLiteral("/api/v1/subtitles")).size();
    sheet->selectLanguage("en");
    EXPECT_EQ(sheet->rows().size(), 1);
    EXPECT_EQ(changed.size(), 1);
    // Selecting the current language again must not signal, or views would refresh for nothing.
    // The request count below shows that a change of language only filters results already held.
    sheet->selectLanguage("en");
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(service.server().requests(QStringLiteral("/api/v1/subtitles")).size(), searches);
}

TEST_F(SubtitleSearchSheetTest, RowsShowNameReleaseOrIdAndTags) {
    // Neither file carries a name. The first row therefore takes its title from the release, and
    // the second, which has no release either, falls back to its file id.
    service.pages = {QJsonArray{
        FakeSubtitleService::item("en", 3, QJsonArray{QJsonObject{{"file_id", 7}}},
                                  {{"release", "Rel.1080p"}, {"forced", true}}),
        FakeSubtitleService::item("en", 2, QJsonArray{QJsonObject{{"file_id", 8}}},
                                  {{"hearing_impaired", true}, {"uploader", QJsonObject{{"name", "bob"}}}}),
    }};
    const auto sheet = openSheet("en");
    const QVariantList rows = sheet->rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).toMap().value("title"), "Rel.1080p");
    EXPECT_TRUE(rows.at(0).toMap().value("forced").toBool());
    EXPECT_EQ(rows.at(1).toMap().value("title"), "Subtitle 8");
    EXPECT_TRUE(rows.at(1).toMap().value("hearingImpaired").toBool());
    EXPECT_EQ(rows.at(1).toMap().value("uploader"), "bob");
}

TEST_F(SubtitleSearchSheetTest, ForcedChipSearchesAgainWithAndWithoutTheParameter) {
    service.pages = {QJsonArray{item("en", 1, 1)}};
    const auto sheet = openSheet("en", 1, 2);
    EXPECT_EQ(service.server().lastRequest().queryValue("season_number"), "1");
    sheet->toggleForced();
    // The search is awaited after the toggle, so that the last recorded request is one made with
    // the new setting.
    test::waitFor(sheet->search());
    EXPECT_EQ(service.server().lastRequest().queryValue("forced"), "true");
    sheet->toggleForced();
    test::waitFor(sheet->search());
    // Switched off, the parameter is left out altogether rather than sent as false.
    EXPECT_FALSE(service.server().lastRequest().query.hasQueryItem("forced"));
}

TEST_F(SubtitleSearchSheetTest, AFailedSearchShowsTheErrorAndRetryRecovers) {
    service.server().route("GET", "/api/v1/subtitles",
                           [](const fakes::RecordedRequest&) { return fakes::FakeResponse::empty(500); });
    const auto sheet = openSheet("en");
    EXPECT_EQ(sheet->errorText(), "Search failed. Check your connection and try again.");
    EXPECT_FALSE(sheet->loading());
    // Replaces the failing route, so that the same sheet gets a good answer on its next search.
    service.server().route("GET", "/api/v1/subtitles", [](const fakes::RecordedRequest&) {
        return fakes::FakeResponse::json(QJsonObject{{"data", QJsonArray{item("en", 1, 1)}}});
    });
    test::waitFor(sheet->search());
    // A successful search has to clear the earlier error, otherwise the message would stay up
    // beside the new rows.
    EXPECT_EQ(sheet->errorText(), "");
    EXPECT_EQ(sheet->rows().size(), 1);
}

TEST_F(SubtitleSearchSheetTest, ANewSearchDropsTheOneStillRunning) {
    service.pages = {QJsonArray{item("en", 1, 1)}};
    // The model is built by hand here because openSheet() waits for its search, and this test
    // needs one still under way.
    auto sheet =
        std::make_unique<SubtitleSearchSheetModel>(SubtitleSearchRequest{.channelId = "c",
                                                                         .tmdbId = 603,
                                                                         .season = std::nullopt,
                                                                         .episode = std::nullopt,
                                                                         .preferredLanguage = QString("en")},
                                                   account.get(), files, nullptr);
    // The first answer is held back for 300 ms and offers German, so a late result that got
    // through would show up in the language list.
    service.server().route("GET", "/api/v1/subtitles", [](const fakes::RecordedRequest&) {
        return fakes::FakeResponse::json(QJsonObject{{"data", QJsonArray{item("de", 1, 9)}}})
            .withDelay(std::chrono::milliseconds(300));
    });
    auto first = sheet->search();
    service.server().route("GET", "/api/v1/subtitles", [](const fakes::RecordedRequest&) {
        return fakes::FakeResponse::json(QJsonObject{{"data", QJsonArray{item("en", 1, 1)}}});
    });
    // The second search is awaited first and the dropped one after it. Waiting for both matters:
    // checking straight after the second would miss an old answer that arrives later and
    // overwrites the list.
    test::waitFor(sheet->search());
    test::waitFor(first);
    EXPECT_EQ(codes(*sheet), QStringList{"en"});
    EXPECT_EQ(sheet->errorText(), "");
}

TEST_F(SubtitleSearchSheetTest, ADownloadIsStoredReportedAndHandedToThePlayer) {
    service.pages = {QJsonArray{item("pt-BR", 5, 31)}};
    // The text contains a non-ASCII letter, so the byte comparison further down also notices a
    // conversion on the way to disk.
    service.fileBytes.insert(31, "1\n00:00:01,000 --> 00:00:02,000\nOlá\n");
    service.remaining = 3;
    const auto sheet = openSheet("pt-br");
    QSignalSpy closing(sheet.get(), &SubtitleSearchSheetModel::closeRequested);
    QSignalSpy quota(sheet.get(), &SubtitleSearchSheetModel::quotaChanged);
    test::waitFor(sheet->runDownload(sheet->filteredResults().first()));
    ASSERT_EQ(loaded.size(), 1);
    // The sheet selects languages by the lower-case key, but the download keeps the service's
    // spelling. The callback, the file name and the registry key all say pt-BR.
    EXPECT_EQ(loaded.first().second, "pt-BR");
    EXPECT_TRUE(loaded.first().first.endsWith("/subtitles/movie_42_pt-BR.srt"));
    QFile saved(loaded.first().first);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), service.fileBytes.value(31));
    EXPECT_EQ(closing.size(), 1);
    EXPECT_GE(quota.size(), 1);
    // The remaining count is the one the service reported with the download, while the allowance
    // of 5 is that of a sheet without a connected account.
    EXPECT_EQ(sheet->quotaRemaining(), 3);
    EXPECT_EQ(sheet->quotaAllowed(), 5);
    // An empty id means that no download is running; it has to be reset on success as well as on
    // failure.
    EXPECT_EQ(sheet->downloadingFileId(), "");
    EXPECT_EQ(files->readRegistry().value("movie:42:pt-BR").fileId, 31);
}

TEST_F(SubtitleSearchSheetTest, DownloadFailuresExplainQuotaOrConnection) {
    struct Case {
        const char* name;
        int status;
        QString expected;
    };
    const QList<Case> cases{
        {"406 from the service", 406,
         "Download quota exceeded. Connect your OpenSubtitles account in Settings for more downloads (20/day "
         "free)."},
        {"a server failure", 500, "Download failed. Check your connection and try again."},
    };
    service.pages = {QJsonArray{item("en", 5, 31)}};
    // One result list serves both cases, and only the status of the download answer changes.
    for (const Case& c : cases) {
        service.downloadStatus = c.status;
        const auto sheet = openSheet("en");
        QSignalSpy failed(sheet.get(), &SubtitleSearchSheetModel::downloadFailed);
        QSignalSpy closing(sheet.get(), &SubtitleSearchSheetModel::closeRequested);
        test::waitFor(sheet->runDownload(sheet->filteredResults().first()));
        ASSERT_EQ(failed.size(), 1) << c.name;
        EXPECT_EQ(failed.first().first().toString(), c.expected) << c.name;
        EXPECT_EQ(closing.size(), 0);
        // The rows survive a failed download and the sheet stays open, so the user can try again
        // without a new search.
        EXPECT_EQ(sheet->rows().size(), 1);
        EXPECT_EQ(sheet->downloadingFileId(), "");
    }
    EXPECT_TRUE(loaded.isEmpty());
    // The text version has only a message to go by. A time-out reads as a connection problem,
    // while wording about remaining downloads counts as the quota even without the word itself.
    EXPECT_EQ(SubtitleSearchSheetModel::downloadErrorText("RequestError [receiveTimeout]: GET x timed out"),
              "Download failed. Check your connection and try again.");
    EXPECT_EQ(SubtitleSearchSheetModel::downloadErrorText("no remaining downloads"),
              SubtitleSearchSheetModel::downloadErrorText("quota"));
}

// The failure is told from its status and the service's answer: digits of
// the address (the port of a service on this machine) say nothing of a quota.
TEST(SubtitleDownloadFailure, QuotaIsToldFromTheStatusAndTheAnswerNotTheAddress) {
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        bool quota;
    };
    // The port 40637 contains the digits 406, so a plain search for them in the message would take
    // the first case for a quota error. The third case has status 403, and there only the answer's
    // body tells that downloads have run out.
    const QList<Case> cases{
        {"a server failure on port 40637", 500, "{\"message\":\"internal error\"}", false},
        {"406 from the service", 406, "{}", true},
        {"the answer names the quota", 403, "{\"message\":\"You have 0 downloads remaining\"}", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The query carries 406 too, so the address holds those digits twice in each case and
        // still must not affect the result.
        const HttpRequest request =
            HttpRequest::make("POST", QStringLiteral("http://127.0.0.1:40637/api/v1/download?406"));
        HttpResponse response;
        response.status = c.status;
        response.body = c.body;
        response.request = request;
        // The failure is wrapped in an exception pointer because downloadFailureText() takes it in
        // that form, and its message repeats the address on purpose.
        const auto failure = std::make_exception_ptr(RequestError(
            RequestError::Kind::BadResponse, request, response,
            QStringLiteral("POST http://127.0.0.1:40637/api/v1/download answered %1").arg(c.status)));
        EXPECT_EQ(SubtitleSearchSheetModel::downloadFailureText(failure),
                  c.quota ? SubtitleSearchSheetModel::downloadErrorText("quota")
                          : QStringLiteral("Download failed. Check your connection and try again."));
    }
}

TEST_F(SubtitleSearchSheetTest, ClosingCancelsTheDownloadSilently) {
    service.pages = {QJsonArray{item("en", 5, 31)}};
    // This answer never comes, so the download can end only by being cancelled.
    service.server().route("POST", "/api/v1/download",
                           [](const fakes::RecordedRequest&) { return fakes::FakeResponse::hanging(); });
    const auto sheet = openSheet("en");
    QSignalSpy failed(sheet.get(), &SubtitleSearchSheetModel::downloadFailed);
    auto downloading = sheet->runDownload(sheet->filteredResults().first());
    // The id is set before runDownload() returns, so the row can show its progress at once.
    EXPECT_EQ(sheet->downloadingFileId(), "31");
    // Closing is queued and so runs only when the event loop turns, which is during the wait
    // below. The close therefore meets a download that is already being waited for, and that wait
    // ends only if the cancellation completes it.
    QMetaObject::invokeMethod(
        sheet.get(), [&] { sheet->close(); }, Qt::QueuedConnection);
    test::waitFor(downloading);
    EXPECT_TRUE(loaded.isEmpty());
    EXPECT_EQ(failed.size(), 0);
    // Nothing was registered either: the preference does not even exist, which is stricter than an
    // empty registry.
    EXPECT_FALSE(preferences->getString("os_sub_registry"));
}

TEST_F(SubtitleSearchSheetTest, QuotaChipFollowsTheAccount) {
    service.pages = {QJsonArray{}};
    // SetUp() has already run without a token. The token is stored now and SetUp() called again,
    // so that the new account finds it when it restores.
    test::waitFor(secure->write("os_jwt", "expired"));
    SetUp();
    const auto sheet = openSheet("en");
    EXPECT_TRUE(sheet->connected());
    EXPECT_EQ(sheet->quotaRemaining(), 20);
    EXPECT_EQ(sheet->quotaAllowed(), 20);
    EXPECT_FALSE(sheet->quotaLow());
    // The same sheet is kept and no new search is made, so the values below show that it reads the
    // account's current state. Logging out brings the quota from 20 down to 5.
    test::waitFor(account->logout());
    EXPECT_FALSE(sheet->connected());
    EXPECT_EQ(sheet->quotaRemaining(), 5);
    // Two downloads left count as low, while the full 20 above did not.
    test::waitFor(account->onDownloadCompleted(2, std::nullopt));
    EXPECT_TRUE(sheet->quotaLow());
}

TEST(SubtitleLanguageNamesTest, TableHoldsTheServiceCodesWithOwnNames) {
    const auto& table = subtitle_languages::table();
    EXPECT_EQ(table.size(), 103u);
    EXPECT_EQ(table.front().first, "ab");
    EXPECT_EQ(table.back().first, "yo");
    EXPECT_EQ(subtitle_languages::nameOf("fr"), QString("Français"));
    EXPECT_EQ(subtitle_languages::nameOf("zh-tw"), QString("中文 (繁體)"));
    EXPECT_EQ(subtitle_languages::nameOf("ea"), QString("Español (Latinoamérica)"));
    EXPECT_EQ(subtitle_languages::nameOf("no"), QString("Norsk"));
    // The lookup is case-sensitive, so a code must be put in lower case before its name is asked
    // for.
    EXPECT_EQ(subtitle_languages::nameOf("FR"), std::nullopt);
}

}  // namespace
}  // namespace tavix
