/*
 * Runs a real guide refresher against a temporary database, in-memory preferences, a settable
 * clock and a fake panel, so that tests control what it reads and can inspect what it leaves
 * behind. A test first fills in addresses, accounts, marks or stored programmes, then calls
 * refresh, which builds the service on first use and blocks until the run ends. The service reads
 * addresses and accounts through callbacks into the fixture, so changes made between two refreshes
 * take effect. Changes to its dependencies must be passed to service before anything else has
 * built it.
 */
#pragma once

#include <QHash>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "base/storage/memory_preference_store.h"
#include "core/api/api_clients.h"
#include "core/api/interceptors/app_version.h"
#include "core/epg/local_epg_refresh_service.h"
#include "core/epg/xmltv_parser.h"
#include "data/local/app_database.h"
#include "data/local/repositories/local_epg_repository.h"
#include "fakes/time/manual_clock.h"
#include "fakes/xtream/fake_xtream_panel.h"
#include "wait_for.h"

namespace tavix::test {

// A guide refresher over a real catalogue file, a real provider client and a
// FakeXtreamPanel; each source's guide address and panel account are set by
// the test.
class RefreshFixture {
public:
    // The space here and the "&" in the password both have to be encoded in a query; left as it
    // is, the "&" would end the password after "p".
    static constexpr auto kUser = "user name";
    static constexpr auto kPassword = "p&ss";

    RefreshFixture() {
        if (!m_panel.start())
            throw std::runtime_error("panel did not start");
        // Waits for a first answer from the database, so that it is open before a test begins.
        test::waitFor(m_db->select(QStringLiteral("SELECT 1")));
    }

    // The panel's account for `sourceId`, its host written with a trailing "/".
    void giveCredentials(const QString& sourceId) {
        m_credentials.insert(
            sourceId, XtreamPanelCredentials{m_panel.host() + QLatin1Char('/'), QString::fromLatin1(kUser),
                                             QString::fromLatin1(kPassword)});
    }

    LocalEpgRefreshService& service(std::function<void(LocalEpgRefreshService::Dependencies&)> tweak = {}) {
        // The service is built once, so a tweak passed after that is ignored.
        if (m_service)
            return *m_service;
        LocalEpgRefreshService::Dependencies deps;
        deps.database = m_db;
        deps.repository = m_repository;
        deps.httpClient = m_http;
        deps.preferences = m_preferences;
        deps.clock = m_clock;
        deps.spoolFolder = spoolFolder();
        // A source without an entry yields an empty optional, meaning no address of its own. The
        // id is taken by value so that it lives as long as the coroutine.
        deps.guideAddress = [this](QString sourceId) -> QCoro::Task<std::optional<QString>> {
            co_return m_addresses.value(sourceId);
        };
        deps.credentials = [this](QString,
                                  QString sourceId) -> QCoro::Task<std::optional<XtreamPanelCredentials>> {
            const auto it = m_credentials.constFind(sourceId);
            if (it == m_credentials.cend())
                co_return std::nullopt;
            co_return *it;
        };
        // Counts before it may throw, so a failing callback is counted too.
        deps.afterRefresh = [this]() -> QCoro::Task<void> {
            ++m_callbacks;
            if (m_callbackThrows)
                throw std::runtime_error("live catalogue gone");
            co_return;
        };
        // Applied after the defaults, so a test can replace any of them.
        if (tweak)
            tweak(deps);
        m_service = std::make_unique<LocalEpgRefreshService>(std::move(deps));
        return *m_service;
    }

    void refresh(const QString& sourceId, bool force = false) {
        test::waitFor(service().refreshIfNeeded(sourceId, QStringLiteral("profile-1"), force));
    }

    // "tvg|title|start(UTC ISO)" of a source's stored rows, by start then tvg id.
    QStringList stored(const QString& sourceId) {
        // Sorting by title last keeps the order fixed when channel and start are equal.
        const SqlRows rows = test::waitFor(m_db->select(
            QStringLiteral("SELECT tvg_id, title, start_time FROM local_epg_programs WHERE source_id = ? "
                           "ORDER BY start_time, tvg_id, title"),
            {sourceId}));
        QStringList out;
        for (const SqlRow& row : rows) {
            // The column holds seconds since the epoch, shown in UTC so that the result does not
            // depend on the machine's time zone.
            out << row.at(0).toString() + QLatin1Char('|') + row.at(1).toString() + QLatin1Char('|') +
                       QDateTime::fromSecsSinceEpoch(row.at(2).toLongLong(), Qt::UTC).toString(Qt::ISODate);
        }
        return out;
    }

    void seed(const QString& sourceId, const QString& tvgId, const QString& title, const QString& startIso) {
        // The trailing Z in the text makes this a UTC time. The id below is built from its
        // milliseconds, although the table keeps seconds.
        const QDateTime start = QDateTime::fromString(startIso, Qt::ISODate);
        // The id the parser gives the same programme, so a new guide overwrites it.
        test::waitFor(m_repository->bulkUpsert({LocalEpgProgramsCompanion::insert(
            XmltvParser::programId(sourceId, tvgId, start.toMSecsSinceEpoch()), sourceId, tvgId, title, start,
            start.addSecs(1800))}));
    }

    // Empty when no refresh of the source has left a mark.
    std::optional<QString> mark(const QString& sourceId) const {
        return m_preferences->getString(LocalEpgRefreshService::lastRefreshKey(sourceId));
    }
    void setMark(const QString& sourceId, qint64 ms) {
        test::waitFor(
            m_preferences->setString(LocalEpgRefreshService::lastRefreshKey(sourceId), QString::number(ms)));
    }

    // Counts only the panel's own guide path; files hosted for custom addresses are requested
    // under other paths.
    int guideRequests() const { return m_panel.server().requests(QStringLiteral("/xmltv.php")).size(); }

    // Declared first because the database and the spool folder lie inside it. Members are
    // destroyed in reverse order, so the folder is removed last, after its users are gone.
    QTemporaryDir m_folder;
    QString spoolFolder() const { return m_folder.filePath(QStringLiteral("guide_spool")); }
    std::shared_ptr<AppDatabase> m_db = std::make_shared<AppDatabase>(m_folder.path());
    std::shared_ptr<LocalEpgRepository> m_repository = std::make_shared<LocalEpgRepository>(m_db);
    std::shared_ptr<ManualClock> m_clock = std::make_shared<ManualClock>();
    std::shared_ptr<MemoryPreferenceStore> m_preferences = std::make_shared<MemoryPreferenceStore>();
    std::shared_ptr<AppVersion> m_version = std::make_shared<AppVersion>([] {
        return std::optional(AppVersion::PackageVersion{QStringLiteral("1.0.0"), QStringLiteral("1")});
    });
    std::shared_ptr<HttpClient> m_http = makeProviderClient(m_clock, m_version);
    // Mutable so that the const request counter can reach the panel's server.
    mutable fakes::FakeXtreamPanel m_panel{QString::fromLatin1(kUser), QString::fromLatin1(kPassword)};
    QHash<QString, std::optional<QString>> m_addresses;
    QHash<QString, XtreamPanelCredentials> m_credentials;
    int m_callbacks = 0;
    bool m_callbackThrows = false;
    // Declared last and so destroyed first, while the maps and counters its callbacks use still
    // exist.
    std::unique_ptr<LocalEpgRefreshService> m_service;
};

}  // namespace tavix::test
