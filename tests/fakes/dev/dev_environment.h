#pragma once

#include <QString>
#include <memory>

#include "base/time/clock.h"
#include "fakes/dev/test_media.h"
#include "fakes/xtream/fake_xtream_panel.h"

namespace tavix::fakes {

class FakeBackend;
class FakeSourceRoutes;
class FakeSyncRoutes;
class FakeCatalogueRoutes;
class FakeProfileRoutes;
class FakeStreamRoutes;
class DevStreamRoutes;
class DevPictureServer;
class FakeSubtitleService;
class DevUserState;
class FakeBrowseRoutes;
class FakeHomeFeedRoutes;
class FakeCustomListRoutes;
class DevHomeFeeds;

// What the dev server stands up. The defaults give a moderate catalogue.
struct DevEnvironmentOptions {
    XtreamCatalogueSpec catalogue{.seed = 7,
                                  .films = 500,
                                  .liveChannels = 300,
                                  .series = 100,
                                  .categoriesPerKind = 12,
                                  .seasonsPerSeries = 3,
                                  .episodesPerSeason = 8,
                                  .qualityCopies = 4,
                                  .alikeLiveCategories = 3};
    // How many streams the demo account may play at once.
    int streamLimit = 2;
    // 0: any free port.
    quint16 backendPort = 0;
    quint16 panelPort = 0;
    quint16 picturePort = 0;
    quint16 subtitlePort = 0;
    QString demoEmail = QStringLiteral("demo@tavix.test");
    // Empty: a random one for this run.
    QString demoPassword;
    QString panelUsername = QStringLiteral("demo");
    QString panelPassword;
    // The guide covers whole hours from this many days back to this many ahead.
    int guideDaysBack = 3;
    int guideDaysAhead = 1;
    int programmeMinutes = 60;
    TestMedia::Options media{.folder = {}, .useFfmpeg = false};
    // Every profile hides the film category with the fewest films, which the
    // sync then leaves out, and the popular films name one of its films. Off
    // for worlds whose tests count the whole catalogue.
    bool hideFilmCategory = false;
    // Favourite films of the demo profile beyond its two; more than a
    // favourites row shows (20) give the row its See All. Off for worlds
    // whose tests walk the rows.
    int extraFavoriteFilms = 0;
    std::shared_ptr<Clock> clock = systemClock();
};

// The stand-in world of `make run` and the end-to-end tests, in one process
// on 127.0.0.1: a FakeBackend speaking the backend contract (accounts,
// profiles created with their first source, sources, credentials and the
// routes a sync calls) with one demo account that has no profile and no
// source yet, so first-run onboarding runs; and a FakeXtreamPanel with a
// generated catalogue, a guide around now with catch-up listings for the
// archived channels, series with seasons, and the test media at every stream
// address; its posters and logos come from a DevPictureServer on a port of
// its own. The home feeds (popular, recommendations, coming soon, lists) are
// made from the panel's catalogue for each profile (DevHomeFeeds), and some
// films and series were added in the days before start(). Lives on the
// creating thread and needs its event loop.
class DevEnvironment {
public:
    explicit DevEnvironment(DevEnvironmentOptions options = {});
    ~DevEnvironment();
    DevEnvironment(const DevEnvironment&) = delete;
    DevEnvironment& operator=(const DevEnvironment&) = delete;

    // Prepares the media, then listens; false with errorString() when a port
    // cannot be had.
    [[nodiscard]] bool start();
    QString errorString() const { return m_error; }

    // "http://127.0.0.1:PORT", what TAVIX_BACKEND_URL takes.
    QString backendUrl() const;
    QString panelUrl() const;
    // The avatar service stand-in on the backend's server; what
    // TAVIX_AVATAR_URL takes.
    QString avatarUrl() const;
    // "http://127.0.0.1:PORT" of the posters and logos.
    QString pictureUrl() const;
    // The image service's base ("…/t/p") and the public web address ("…/web").
    QString imageServiceUrl() const;
    // What TAVIX_TMDB_IMAGE_URL takes: the image service's host, under which
    // the app asks for "/t/p/<size>/…".
    QString tmdbImageBaseUrl() const;
    QString webUrl() const;
    // The subtitle service stand-in: what TAVIX_SUBTITLES_URL and
    // TAVIX_SUBTITLES_API_KEY take. Every title finds the same few files.
    QString subtitlesUrl() const;
    QString subtitlesApiKey() const;
    const QString& panelUsername() const { return m_options.panelUsername; }
    const QString& panelPassword() const { return m_options.panelPassword; }
    const QString& demoEmail() const { return m_options.demoEmail; }
    const QString& demoPassword() const { return m_options.demoPassword; }
    const QString& demoAccountId() const { return m_demoAccount; }
    qint64 guideProgrammes() const { return m_guideProgrammes; }

    FakeBackend& backend() { return *m_backend; }
    FakeSourceRoutes& sources() { return *m_sources; }
    // The backend's stream registrations (start, heartbeat, stop).
    FakeStreamRoutes& streamArbitration() { return *m_streamArbitration; }
    FakeProfileRoutes& profiles() { return *m_profiles; }
    FakeSyncRoutes& sync() { return *m_sync; }
    FakeHomeFeedRoutes& homeFeedRoutes() { return *m_homeFeedRoutes; }
    DevHomeFeeds& homeFeeds() { return *m_homeFeeds; }
    // The genre chips and the genre and platform lists of browsing.
    FakeBrowseRoutes& browseRoutes() { return *m_browseRoutes; }
    FakeXtreamPanel& panel() { return *m_panel; }
    DevPictureServer& pictures() { return *m_pictures; }
    FakeSubtitleService& subtitles() { return *m_subtitles; }
    const TestMedia& media() const { return m_media; }
    const DevEnvironmentOptions& options() const { return m_options; }

private:
    void installGuide();
    void installSkipSegments();
    bool startSubtitles();

    DevEnvironmentOptions m_options;
    QString m_error;
    QString m_demoAccount;
    qint64 m_guideProgrammes = 0;
    TestMedia m_media;
    std::unique_ptr<FakeBackend> m_backend;
    std::unique_ptr<FakeSourceRoutes> m_sources;
    std::unique_ptr<FakeSyncRoutes> m_sync;
    // Hidden categories and custom category orders, kept per profile.
    std::unique_ptr<FakeCatalogueRoutes> m_catalogueRoutes;
    std::unique_ptr<FakeProfileRoutes> m_profiles;
    std::unique_ptr<FakeStreamRoutes> m_streamArbitration;
    std::unique_ptr<FakeXtreamPanel> m_panel;
    std::unique_ptr<DevStreamRoutes> m_streams;
    std::unique_ptr<DevPictureServer> m_pictures;
    std::unique_ptr<FakeSubtitleService> m_subtitles;
    std::unique_ptr<DevUserState> m_userState;
    std::unique_ptr<FakeHomeFeedRoutes> m_homeFeedRoutes;
    std::unique_ptr<DevHomeFeeds> m_homeFeeds;
    std::unique_ptr<FakeBrowseRoutes> m_browseRoutes;
    std::unique_ptr<FakeCustomListRoutes> m_customListRoutes;
};

}  // namespace tavix::fakes
