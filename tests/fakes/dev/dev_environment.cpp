/*
 * Builds a complete development world: a backend, a panel, a picture server and a subtitle
 * service, all filled with matching data. The constructor completes the options and creates the
 * objects in order of dependency; start() then stamps the panel's rows, derives lists, guide and
 * skip segments from them, and starts the servers. Generated TMDB ids tie the parts together, as
 * the resolver, the browse lists and the skip segments add the same base to a panel id. The URL
 * getters pass on addresses from the servers, and a failed start leaves its reason in m_error.
 */
#include "fakes/dev/dev_environment.h"
#include "fakes/dev/dev_search_news.h"

#include <QRandomGenerator>
#include <algorithm>

#include "fakes/backend/fake_backend.h"
#include "fakes/backend/fake_browse_routes.h"
#include "fakes/backend/fake_catalogue_routes.h"
#include "fakes/backend/fake_custom_list_routes.h"
#include "fakes/backend/fake_home_feed_routes.h"
#include "fakes/backend/fake_profile_routes.h"
#include "fakes/backend/fake_skip_segment_routes.h"
#include "fakes/backend/fake_source_routes.h"
#include "fakes/backend/fake_stream_routes.h"
#include "fakes/backend/fake_sync_routes.h"
#include "fakes/dev/dev_avatar_routes.h"
#include "fakes/dev/dev_browse.h"
#include "fakes/dev/dev_home_feeds.h"
#include "fakes/dev/dev_picture_server.h"
#include "fakes/dev/dev_play_copies.h"
#include "fakes/dev/dev_stream_routes.h"
#include "fakes/dev/dev_title_details.h"
#include "fakes/dev/dev_user_state.h"
#include "fakes/guide/xmltv_generator.h"
#include "fakes/subtitles/fake_subtitle_service.h"

namespace tavix::fakes {

namespace {

// A fresh password for each run: the stand-ins hold no password of their own.
QString randomPassword() {
    // The alphabet omits characters that are easily confused, such as l, I, 1, O and 0. Its 56
    // characters are drawn from the system's random generator.
    static const QString alphabet =
        QStringLiteral("abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    QString password;
    for (int i = 0; i < 12; ++i)
        password.append(alphabet.at(QRandomGenerator::system()->bounded(int(alphabet.size()))));
    return password;
}

// Formats in UTC, so the text agrees with the numeric timestamps next to it whatever the machine's
// time zone: 0 gives 1970-01-01 00:00:00.
QString panelTime(qint64 seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace

DevEnvironment::DevEnvironment(DevEnvironmentOptions options) : m_options(std::move(options)) {
    // Defaults are written back into m_options because both the objects below and start() read
    // them from there. Clock and passwords are therefore settled before anything is built.
    if (!m_options.clock)
        m_options.clock = systemClock();
    if (m_options.demoPassword.isEmpty())
        m_options.demoPassword = randomPassword();
    if (m_options.panelPassword.isEmpty())
        m_options.panelPassword = randomPassword();

    // Comes first: the route objects below are constructed with a reference to this backend and
    // must not outlive it.
    m_backend = std::make_unique<FakeBackend>(m_options.clock);
    m_sources = std::make_unique<FakeSourceRoutes>(*m_backend);
    // Before the sync routes: their own answer to the hidden-category list
    // (with its hook) stays the one served.
    m_catalogueRoutes = std::make_unique<FakeCatalogueRoutes>(*m_backend);
    m_sync = std::make_unique<FakeSyncRoutes>(*m_backend);
    // Without this, a catalogue push would update just the backend's own source records and not
    // those of m_sources.
    m_sync->attachSources(*m_sources);
    // The panel names no TMDB title for its series; the resolver gives every
    // film and series one, so episodes have the identity that skip segments,
    // subtitles and the episode flow key on.
    m_sync->setResolveEverything(true);
    m_profiles = std::make_unique<FakeProfileRoutes>(*m_backend, *m_sources);
    // Gets the same clock as the backend, so moving a test clock moves registrations and backend
    // time together.
    m_streamArbitration = std::make_unique<FakeStreamRoutes>(*m_backend, m_options.clock);
    m_streamArbitration->setAccountLimit(m_options.streamLimit);
    // The returned account id is needed by the user state and the home feeds below, so the account
    // is added before them.
    m_demoAccount = m_backend->addAccount(m_options.demoEmail, m_options.demoPassword);
    // Avatars share the backend's server and therefore its port, which is why avatarUrl() is built
    // from the backend's origin.
    DevAvatarRoutes::install(m_backend->server());

    m_panel = std::make_unique<FakeXtreamPanel>(m_options.panelUsername, m_options.panelPassword,
                                                m_options.catalogue);
    m_pictures = std::make_unique<DevPictureServer>();
    m_userState = std::make_unique<DevUserState>(*m_backend, *m_sources, *m_panel, m_demoAccount,
                                                 m_options.extraFavoriteFilms);
    m_homeFeedRoutes = std::make_unique<FakeHomeFeedRoutes>(*m_backend);
    m_browseRoutes = std::make_unique<FakeBrowseRoutes>(*m_backend);
    m_customListRoutes = std::make_unique<FakeCustomListRoutes>(*m_backend, *m_homeFeedRoutes);
    // Built last because it refers to most of the objects above. The picture callback captures
    // this object and looks up m_pictures at each call, so it is usable only while this object
    // lives.
    m_homeFeeds = std::make_unique<DevHomeFeeds>(
        DevHomeFeeds::Parts{.backend = *m_backend,
                            .feeds = *m_homeFeedRoutes,
                            .sync = *m_sync,
                            .sources = *m_sources,
                            .panel = *m_panel,
                            .accountId = m_demoAccount,
                            .picture = [this](const QString& key) { return m_pictures->pictureUrl(key); },
                            .hideFilmCategory = m_options.hideFilmCategory,
                            .lists = m_customListRoutes.get()});
}

// Defined here, where the included headers make the owned types complete, as unique_ptr requires
// for deleting them.
DevEnvironment::~DevEnvironment() = default;

// The order matters: panel rows are changed first, data derived from them follows, and the backend
// and panel listen last, so a first request meets a filled world. The first server that cannot
// listen ends the start with false, and the later steps do not run.
bool DevEnvironment::start() {
    // The three stamps may change the panel's rows, so they precede seedDevBrowse(), which copies
    // ids and names out of those rows.
    stampDevNews(*m_panel);
    stampDevCatalogue(*m_panel, m_options.clock->nowSeconds());
    stampDevPlayCopies(*m_panel, m_options.catalogue.seasonsPerSeries, m_options.catalogue.episodesPerSeason);
    seedDevBrowse(*m_browseRoutes, *m_panel);
    // The media are prepared before the stream routes receive them.
    m_media.prepare(m_options.media);
    m_streams = std::make_unique<DevStreamRoutes>(*m_panel, m_media, m_options.panelUsername,
                                                  m_options.panelPassword, m_options.clock);
    installGuide();
    installSkipSegments();
    // Started before the seeding below, since seedDevPlatforms() asks for picture addresses at
    // once and stores the results.
    if (!m_pictures->start(m_options.picturePort)) {
        m_error = QStringLiteral("the picture server cannot listen on port %1: %2")
                      .arg(m_options.picturePort)
                      .arg(m_pictures->server().errorString());
        return false;
    }
    if (!startSubtitles())
        return false;
    m_panel->setPictureAddresses([this](const QString& key) { return m_pictures->pictureUrl(key); });
    seedDevTitleDetails(
        *m_backend, *m_panel, [this](const QString& key) { return m_pictures->pictureUrl(key); },
        [this](const QString& key) {
            return m_pictures->imageServicePictureUrl(QStringLiteral("w185"), key);
        });
    seedDevNewsSearch(*m_backend, *m_panel,
                      [this](const QString& key) { return m_pictures->pictureUrl(key); });
    seedDevPlatforms(*m_browseRoutes, [this](const QString& key) { return m_pictures->pictureUrl(key); });
    // Details, news search and platforms are already seeded when the backend begins to listen.
    if (!m_backend->start(m_options.backendPort)) {
        m_error = QStringLiteral("the backend cannot listen on port %1: %2")
                      .arg(m_options.backendPort)
                      .arg(m_backend->server().errorString());
        return false;
    }
    // The server is first started on the configured port, and m_panel->start() runs only if that
    // worked. A failure of either is reported with the same message.
    if (!m_panel->server().start(m_options.panelPort) || !m_panel->start()) {
        m_error = QStringLiteral("the panel cannot listen on port %1: %2")
                      .arg(m_options.panelPort)
                      .arg(m_panel->server().errorString());
        return false;
    }
    return true;
}

QString DevEnvironment::backendUrl() const {
    return m_backend->origin();
}

QString DevEnvironment::avatarUrl() const {
    return m_backend->origin() + QLatin1String(DevAvatarRoutes::kPrefix);
}

QString DevEnvironment::panelUrl() const {
    return m_panel->host();
}

QString DevEnvironment::pictureUrl() const {
    return m_pictures->host();
}

QString DevEnvironment::imageServiceUrl() const {
    return m_pictures->imageServiceUrl();
}

// Gives the same address as pictureUrl(), under the role of TMDB's image host.
QString DevEnvironment::tmdbImageBaseUrl() const {
    return m_pictures->host();
}

QString DevEnvironment::webUrl() const {
    return m_pictures->webUrl();
}

// Valid once start() has reached startSubtitles(), which creates the service; before that
// m_subtitles is null.
QString DevEnvironment::subtitlesUrl() const {
    return m_subtitles->apiUrl();
}

// A constant of the service, so it can be read before start().
QString DevEnvironment::subtitlesApiKey() const {
    return QString::fromLatin1(FakeSubtitleService::kApiKey);
}

// A few files in three languages, the same for every title, each a short
// SubRip text naming its language.
bool DevEnvironment::startSubtitles() {
    m_subtitles = std::make_unique<FakeSubtitleService>();
    struct File {
        qint64 id;
        const char* language;
        qint64 downloads;
        const char* line;
    };
    // Listed by falling download count. English appears twice, so one language offers a choice
    // between files.
    const File files[] = {{9101, "en", 5400, "Hello from the dev subtitles"},
                          {9102, "fr", 3200, "Bonjour des sous-titres de dev"},
                          {9103, "es", 1200, "Hola desde los subtítulos de dev"},
                          {9104, "en", 800, "Another English file"}};
    QJsonArray page;
    for (const File& file : files) {
        // The file id links the two halves: the page lists it, and fileBytes below holds the text
        // under the same id. An id on the page without bytes would have nothing to download.
        page.append(FakeSubtitleService::item(
            QString::fromLatin1(file.language), file.downloads,
            QJsonArray{FakeSubtitleService::file(
                file.id, QStringLiteral("dev.%1.%2.srt").arg(file.language).arg(file.id))},
            QJsonObject{{QStringLiteral("uploader"),
                         QJsonObject{{QStringLiteral("name"), QStringLiteral("tavix-dev")}}}}));
        // One cue, shown from 0.5 s to 30 s. The line is appended as raw bytes, so the accented
        // letter keeps the encoding it has in the literal.
        m_subtitles->fileBytes.insert(
            file.id, QByteArray("1\n00:00:00,500 --> 00:00:30,000\n") + QByteArray(file.line) + "\n");
    }
    // Page, texts and remaining count are set before the service listens, so its first answer
    // already has them.
    m_subtitles->pages = {page};
    m_subtitles->remaining = 4;
    if (!m_subtitles->start(m_options.subtitlePort)) {
        m_error = QStringLiteral("the subtitle service cannot listen on port %1: %2")
                      .arg(m_options.subtitlePort)
                      .arg(m_subtitles->server().errorString());
        return false;
    }
    return true;
}

// Every episode of every series gets an intro at the start and an outro at
// the end of the film the panel serves. The film is only a few seconds
// long, so the outro covers the last 30 s of it, or what the intro leaves.
void DevEnvironment::installSkipSegments() {
    constexpr qint64 kIntroEndMs = 3000;
    constexpr qint64 kOutroMs = 30000;
    // Keeps the outro from starting before the intro ends. A 12 s film would give 12000 - 30000 =
    // -18000, so the outro runs from 3000 to 12000; a 40 s film would give 10000 to 40000.
    const qint64 outroStart = std::max(kIntroEndMs, TestMedia::kFilmMs - kOutroMs);
    const QJsonObject segments{{"intro", FakeSkipSegmentRoutes::range(0, kIntroEndMs)},
                               {"outro", FakeSkipSegmentRoutes::range(outroStart, TestMedia::kFilmMs)}};
    for (const QJsonValue& value : m_panel->seriesList()) {
        const qint64 seriesId = value.toObject().value(QLatin1String("series_id")).toVariant().toLongLong();
        // Repeats the resolver's sum, with the series id as the reference. It holds because the
        // constructor turned on resolving everything; with another id, the segments would not be
        // found for the synced episodes.
        const qint64 tmdbId = FakeSyncRoutes::kResolvedTmdbBase + seriesId;
        // Seasons and episodes count from 1, up to the numbers in the catalogue options the panel
        // was built with.
        for (int season = 1; season <= m_options.catalogue.seasonsPerSeries; ++season) {
            for (int episode = 1; episode <= m_options.catalogue.episodesPerSeason; ++episode)
                m_backend->skipSegments().setReply(tmdbId, season, episode, segments);
        }
    }
}

// One guide for every live channel, whole programmes from guideDaysBack days
// ago, and for the archived channels the past listings a panel's
// get_simple_data_table gives: titles mostly in base64, as panels send them,
// some in plain text and some entries without an id. The archived channels'
// archive lengths go round 0, 3 and 30 days, so the replay window's limits
// show.
void DevEnvironment::installGuide() {
    // Done before the listings are built, which read the live streams again further down.
    m_panel->editLiveStreams([](QJsonArray& liveStreams) {
        static const char* const kArchiveDays[] = {"0", "3", "30"};
        int archived = 0;
        for (QJsonValueRef value : liveStreams) {
            QJsonObject row = value.toObject();
            if (row.value(QLatin1String("tv_archive")).toInt() != 1)
                continue;
            // The counter advances on archived channels alone, so the first three get 0, 3 and 30
            // days wherever they stand in the list, and the fourth gets 0 again.
            row.insert(QStringLiteral("tv_archive_duration"), QLatin1String(kArchiveDays[archived++ % 3]));
            // toObject() gave a copy, so the changed row has to be assigned back through the
            // reference to reach the array.
            value = row;
        }
    });
    // At least one minute, because the length is a divisor below.
    const int minutes = std::max(1, m_options.programmeMinutes);
    const qint64 nowSeconds = m_options.clock->nowSeconds();
    // Rounded down to the full hour, so programmes start on round times instead of at the moment
    // of launch.
    const qint64 hourStart = nowSeconds - nowSeconds % 3600;
    XmltvGuideSpec guide;
    guide.channels = m_options.catalogue.liveChannels;
    guide.programmeMinutes = minutes;
    guide.firstStart =
        QDateTime::fromSecsSinceEpoch(hourStart - qint64(m_options.guideDaysBack) * 86400, Qt::UTC);
    // One day back and one ahead with 30-minute programmes give 2 * 1440 / 30 = 96. The minimum of
    // 1 keeps the guide from being empty when both day counts are 0.
    guide.programmesPerChannel =
        std::max(1, (m_options.guideDaysBack + m_options.guideDaysAhead) * 24 * 60 / minutes);
    m_panel->setGuide(XmltvGenerator::generate(guide));
    m_guideProgrammes = XmltvGenerator::programmeCount(guide);

    const qint64 firstStart = guide.firstStart.toSecsSinceEpoch();
    const qint64 length = qint64(minutes) * 60;
    // Index of the programme now running. With one day back, 30-minute programmes and a start at
    // 10:20, (86400 + 1200) / 1800 rounds down to 48, the one from 10:00 to 10:30.
    const qint64 current = (nowSeconds - firstStart) / length;
    const QJsonArray& live = m_panel->liveStreams();
    // The index is the position among all live channels, not just the archived ones, because the
    // generator's channel ids and titles are asked for by that number.
    for (int channel = 0; channel < live.size(); ++channel) {
        const QJsonObject row = live.at(channel).toObject();
        if (row.value(QLatin1String("tv_archive")).toInt() != 1)
            continue;
        const QString streamId = row.value(QLatin1String("stream_id")).toVariant().toString();
        QJsonArray listing;
        // Covers up to six past programmes, the current one and the next, cut off at both ends of
        // the guide. A current index of 48 gives 42 to 49; an index of 2 gives 0 to 3.
        for (qint64 p = std::max<qint64>(0, current - 6); p <= current + 1 && p < guide.programmesPerChannel;
             ++p) {
            const qint64 start = firstStart + p * length;
            // Comes from the generator that made the guide, with the same channel and programme
            // numbers.
            const QString title = XmltvGenerator::title(channel, int(p), true);
            // The remainder by 3 selects the form: programme 42 has a base64 title and an id, 43 a
            // plain title and an id, 44 a base64 title and no id. has_archive becomes 1 once a
            // programme has ended, so the current and the next one have 0.
            QJsonObject entry{
                {"epg_id", XmltvGenerator::channelId(channel)},
                {"title", p % 3 == 1 ? title : QString::fromLatin1(title.toUtf8().toBase64())},
                {"start", panelTime(start)},
                {"end", panelTime(start + length)},
                {"start_timestamp", QString::number(start)},
                {"stop_timestamp", QString::number(start + length)},
                {"now_playing", p == current ? 1 : 0},
                {"has_archive", start + length <= nowSeconds ? 1 : 0},
            };
            // Channel 2 with programme 43 gets id 20043. Ids stay distinct between channels while
            // programme numbers are below 10000.
            if (p % 3 != 2)
                entry.insert(QStringLiteral("id"), QString::number(channel * 10000 + p));
            listing.append(entry);
        }
        // Stored under the stream id as text, which is how the panel's row names the channel, not
        // under the guide's channel id.
        m_panel->setListing(streamId, listing);
    }
}

}  // namespace tavix::fakes
