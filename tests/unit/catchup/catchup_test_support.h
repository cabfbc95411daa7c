/*
 * Provides the shared ground for the catch-up tests: a Paris time zone guard, a harness with
 * servers, database and loader, and a builder for panel entries. The harness constructor starts
 * both servers, publishes the panel's account on the backend and wires the address builder to it.
 * A test then adds rows and a listing and calls load(), which waits for the result. One manual
 * clock drives the HTTP client, the address builder and the loader, so time passes only when a
 * test advances it.
 */
#pragma once

#include <gtest/gtest.h>
#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QTemporaryDir>
#include <ctime>
#include <memory>

#include "core/api/http_client.h"
#include "core/catchup/catchup_programs_loader.h"
#include "core/xtream/xtream_url_builder.h"
#include "data/local/app_database.h"
#include "data/local/repositories/local_channel_repository.h"
#include "data/local/repositories/local_epg_repository.h"
#include "data/local/repositories/local_source_sync_state_repository.h"
#include "data/local/tables/local_channels_companion.h"
#include "data/local/tables/local_epg_programs_companion.h"
#include "fakes/http/fake_http_server.h"
#include "fakes/time/manual_clock.h"
#include "fakes/xtream/fake_xtream_panel.h"
#include "wait_for.h"

namespace tavix::test {

// Local time is Paris for every catch-up test: an hour off UTC in winter, so
// a UTC minute key and a local day label cannot agree by chance.
class ParisTime {
public:
    // The old value is saved before it is overwritten. The variable belongs to the whole process,
    // so nested guards must end in reverse order. tzset() makes the C library read the change.
    ParisTime() {
        m_old = qgetenv("TZ");
        m_had = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", "Europe/Paris");
        tzset();
    }
    ~ParisTime() {
        // An unset variable and an empty one mean different zones, hence the separate flag.
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_old;
    bool m_had = false;
};

// A real panel and a backend that hands out its account on loopback, a real
// catalogue file, and the loader over them on virtual time.
class CatchupHarness {
public:
    // User and password contain &, #, + and, in the user's case, a space, so a missing
    // percent-encoding breaks the request or the address.
    static inline const QString kUser = QStringLiteral("al&ice #1+");
    static inline const QString kPass = QStringLiteral("s3cr&t#pa+ss");
    static inline const QString kSource = QStringLiteral("s1");
    static inline const QString kProfile = QStringLiteral("p1");

    explicit CatchupHarness(QDateTime now = QDateTime::fromString(QStringLiteral("2026-01-05T12:00:00Z"),
                                                                  Qt::ISODate))
        : clock(std::make_shared<ManualClock>(now)), panel(kUser, kPass) {
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(panel.start());
        EXPECT_TRUE(backend.start());
        // The host ends in a slash on purpose: the expected addresses have a single one, so it
        // must be trimmed.
        setCredentials(kProfile, QJsonObject{{"xtream_host", panel.host() + QLatin1Char('/')},
                                             {"xtream_username", kUser},
                                             {"xtream_password", kPass}});
        HttpClientOptions options;
        options.baseUrl = backend.url(QStringLiteral("/api")).toString();
        // Puts request time-outs on virtual time, so a test reaches them by advancing the clock.
        options.clock = clock;
        backendClient = std::make_shared<HttpClient>(options);
        syncStates = std::make_shared<LocalSourceSyncStateRepository>(database);
        urls = std::make_shared<XtreamUrlBuilder>(backendClient, syncStates, clock);
    }

    void setCredentials(const QString& profile, const QJsonObject& answer, int status = 200) {
        backend.route("GET", QStringLiteral("/api/profiles/%1/sources/%2/credentials").arg(profile, kSource),
                      [answer, status](const fakes::RecordedRequest&) {
                          return fakes::FakeResponse::json(answer, status);
                      });
    }

    // The defaults describe a channel that can be replayed, and a test overrides just the field it
    // is about. Designated initialisers must follow this order.
    struct ChannelRow {
        QString id = QStringLiteral("c1");
        QString type = QStringLiteral("live");
        std::optional<qint64> xtreamId = 501;
        std::optional<QString> tvgId = QStringLiteral("news.fr");
        qint64 archiveDays = 3;
    };
    void addChannel(const ChannelRow& c) {
        auto row = LocalChannelsCompanion::insert(c.id, kSource, c.id, c.type, QStringLiteral("Raw ") + c.id,
                                                  QStringLiteral("Name ") + c.id, 1);
        row.xtreamId = c.xtreamId;
        row.tvgId = c.tvgId;
        row.tvArchive = true;
        row.tvArchiveDuration = c.archiveDays;
        tavix::test::waitFor(database->insert(database->localChannels(), row));
    }
    void addGuide(const QString& id, const QDateTime& start, const QDateTime& end,
                  const QString& title = QStringLiteral("Local"),
                  std::optional<QString> description = std::nullopt,
                  const QString& tvgId = QStringLiteral("news.fr")) {
        auto row = LocalEpgProgramsCompanion::insert(id, kSource, tvgId, title, start, end);
        row.description = std::move(description);
        tavix::test::waitFor(database->insert(database->localEpgPrograms(), row));
    }

    // Each call builds a new loader, but database, address builder and clock are shared, so rows
    // added earlier are seen.
    CatchupProgramsLoader loader() const {
        return CatchupProgramsLoader({.channels = std::make_shared<LocalChannelRepository>(database),
                                      .guide = std::make_shared<LocalEpgRepository>(database),
                                      .urls = urls,
                                      .clock = clock});
    }
    CatchupProgramsResult load(const QString& channelId = QStringLiteral("c1"),
                               const QString& profile = kProfile) const {
        return tavix::test::waitFor(loader().load(profile, channelId));
    }

    QDateTime now() const { return clock->now(); }
    // Negative values give the future: with the default clock, -30 is 12:30 UTC.
    QDateTime minutesAgo(qint64 minutes) const { return now().addSecs(-minutes * 60); }

    // Keeps the event loop turning so that the work being waited for can proceed. The 10-second
    // limit is real time, since the manual clock would stand still here. The condition is tested
    // first, so one that already holds returns at once.
    static bool waitUntil(const std::function<bool()>& done) {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > 10000)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }

    // Comes first so that everything below is built, and torn down, under Paris time.
    ParisTime paris;
    std::shared_ptr<ManualClock> clock;
    fakes::FakeXtreamPanel panel;
    fakes::FakeHttpServer backend;
    // Must stay above the database, which needs the path when it is built and should be released
    // before the folder is deleted.
    QTemporaryDir folder;
    std::shared_ptr<AppDatabase> database = std::make_shared<AppDatabase>(folder.path());
    std::shared_ptr<HttpClient> backendClient;
    std::shared_ptr<LocalSourceSyncStateRepository> syncStates;
    std::shared_ptr<XtreamUrlBuilder> urls;
};

// A panel entry with Unix-second stamps (as texts, as most panels send them).
inline QJsonObject panelEntry(const QString& id, const QDateTime& start, const QDateTime& stop,
                              const QString& title) {
    QJsonObject entry{{"start_timestamp", QString::number(start.toSecsSinceEpoch())},
                      {"stop_timestamp", QString::number(stop.toSecsSinceEpoch())},
                      {"title", QString::fromLatin1(title.toUtf8().toBase64())}};
    // An empty id leaves the key out altogether, which is how a test gets an entry without one.
    if (!id.isEmpty())
        entry.insert(QStringLiteral("id"), id);
    return entry;
}

}  // namespace tavix::test
