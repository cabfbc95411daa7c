// Test-only QML type (module TavixTest): a subtitle search sheet model over a
// subtitle service stand-in on 127.0.0.1, in-memory stores and a temporary
// folder, recording the files it hands to the player.

#include <QtQml/qqml.h>
#include <QJsonArray>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

#include "base/storage/memory_preference_store.h"
#include "base/storage/memory_secure_store.h"
#include "base/time/clock.h"
#include "core/opensubtitles/subtitle_search_sheet_model.h"
#include "fakes/subtitles/fake_subtitle_service.h"

namespace {

using tavix::fakes::FakeSubtitleService;

class SubtitlePacksProbe : public QObject {
    Q_OBJECT
    // "path|language" of each file handed to the player.
    Q_PROPERTY(QStringList loaded READ loaded NOTIFY changed)
public:
    explicit SubtitlePacksProbe(QObject* parent = nullptr) : QObject(parent) {
        // One page with three results: a plain English one, a forced French one and a French one
        // for the hearing impaired, so language and flags can be told apart.
        m_service.pages = {QJsonArray{
            FakeSubtitleService::item("en", 90, QJsonArray{FakeSubtitleService::file(1, "english.srt")}),
            FakeSubtitleService::item("fr", 50, QJsonArray{FakeSubtitleService::file(2, "francais.srt")},
                                      QJsonObject{{"forced", true}}),
            FakeSubtitleService::item("fr", 40, QJsonArray{FakeSubtitleService::file(3, "francais-2.srt")},
                                      QJsonObject{{"hearing_impaired", true}}),
        }};
        // The ids match the files listed above, so each result can be downloaded. All three have
        // the same single cue, so only name and language tell them apart.
        for (qint64 id : {1, 2, 3})
            m_service.fileBytes.insert(id, "1\n00:00:01,000 --> 00:00:02,000\nHi\n");
        m_started = m_service.start();
        auto clock = tavix::systemClock();
        auto preferences = std::make_shared<tavix::MemoryPreferenceStore>();
        auto storage = std::make_shared<tavix::OpenSubtitlesStorage>(
            preferences, std::make_shared<tavix::MemorySecureStore>(), clock);
        // The base address comes from the service, so this has to follow start().
        m_client = std::make_shared<tavix::OpenSubtitlesClient>(
            tavix::OpenSubtitlesClient::Settings{
                .baseUrl = m_service.apiUrl(), .apiKey = FakeSubtitleService::kApiKey, .clock = clock},
            storage);
        m_account = std::make_unique<tavix::OpenSubtitlesNotifier>(m_client);
        m_files = std::make_shared<tavix::OpenSubtitlesSubStorage>(m_folder.path(), preferences, clock);
    }

    QStringList loaded() const { return m_loaded; }

    // A sheet for film 603 preferring `language` ("" for none).
    Q_INVOKABLE QObject* create(const QString& language) {
        // Without the service there is nothing to search, so the test gets null instead of a
        // sheet.
        if (!m_started)
            return nullptr;
        // No parent is passed, and the QML engine takes ownership of a parentless object returned
        // by an invokable method, so the test must keep a reference to the sheet while it uses it.
        return new tavix::SubtitleSearchSheetModel(
            tavix::SubtitleSearchRequest{
                .channelId = QStringLiteral("film"),
                .tmdbId = 603,
                .season = std::nullopt,
                .episode = std::nullopt,
                .preferredLanguage = language.isEmpty() ? std::nullopt : std::optional<QString>(language)},
            m_account.get(), m_files, [this](QString path, QString lang) {
                // Both parts go into one string, so a test can compare path and language at once.
                m_loaded << path + QLatin1Char('|') + lang;
                Q_EMIT changed();
            });
    }
    // Makes every download answer 406 (the service's quota refusal).
    Q_INVOKABLE void refuseDownloads() { m_service.downloadStatus = 406; }

Q_SIGNALS:
    void changed();

private:
    FakeSubtitleService m_service;
    QTemporaryDir m_folder;
    bool m_started = false;
    std::shared_ptr<tavix::OpenSubtitlesClient> m_client;
    // Owned here and lent to the sheets as a bare pointer, so the probe must outlive them.
    std::unique_ptr<tavix::OpenSubtitlesNotifier> m_account;
    std::shared_ptr<tavix::OpenSubtitlesSubStorage> m_files;
    QStringList m_loaded;
};

void registerSubtitlePacksProbe() {
    qmlRegisterType<SubtitlePacksProbe>("TavixTest", 1, 0, "SubtitlePacksProbe");
}

}  // namespace

Q_CONSTRUCTOR_FUNCTION(registerSubtitlePacksProbe)

#include "subtitle_packs_probe.moc"
