#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

#include "fakes/compression/compression.h"
#include "fakes/http/fake_http_server.h"

namespace tavix::fakes {

// Size and flavour of a generated panel catalogue.
struct XtreamCatalogueSpec {
    quint32 seed = 1;
    int films = 20;
    int liveChannels = 20;
    int series = 5;
    int categoriesPerKind = 4;
    // What get_series_info lists for every series; none by default.
    int seasonsPerSeries = 0;
    int episodesPerSeason = 0;
    // This many of the last films and live channels are second copies of the
    // first ones under another quality tag: a film with the same TMDB id, a
    // station with the same name in the same category. The counts above stay.
    int qualityCopies = 0;
    // The first this many live categories carry one name in several spellings
    // (country tags, case, accents) that clean and fold to the same text, as
    // several sources' copies of one category do.
    int alikeLiveCategories = 0;
};

// An Xtream Codes panel on a real local HTTP server: player_api.php (sign-in,
// the six catalogue actions, get_simple_data_table, get_series_info),
// get.php (M3U of the same catalogue), xmltv.php (a guide set by the test),
// stream paths under /live/, /movie/, /series/ and /timeshift/ and
// /streaming/timeshift.php, and a host of plain, gzip, xz or zip files (M3U
// playlists, XMLTV guides). Streams, files and the guide honour Range.
// The catalogue is generated from a seed: accented names, years, quality tags,
// names repeated across categories, ids as numbers or as numeric texts,
// archive flags. Any action can be made to fail.
class FakeXtreamPanel {
public:
    FakeXtreamPanel(QString username, QString password, XtreamCatalogueSpec spec = {});

    [[nodiscard]] bool start();
    FakeHttpServer& server() { return m_server; }
    QString host() const;  // "http://127.0.0.1:PORT"

    // The generated replies (what the panel answers when nothing is injected).
    const QJsonArray& vodCategories() const { return m_vodCategories; }
    const QJsonArray& vodStreams() const { return m_vodStreams; }
    const QJsonArray& seriesCategories() const { return m_seriesCategories; }
    const QJsonArray& seriesList() const { return m_seriesList; }
    const QJsonArray& liveCategories() const { return m_liveCategories; }
    const QJsonArray& liveStreams() const { return m_liveStreams; }
    QByteArray m3uPlaylist() const;

    // Points the films' and live channels' "stream_icon" and the series'
    // "cover" at `address` of "film-ID", "live-ID" and "series-ID" (ID the
    // panel's id), instead of an address that leads nowhere.
    void setPictureAddresses(const std::function<QString(const QString& key)>& address);

    // Changes the generated films and series in place before they are served
    // (stamps, identities); rows keep their ids and categories.
    void editCatalogue(const std::function<void(QJsonArray& vodStreams, QJsonArray& seriesList)>& edit) {
        edit(m_vodStreams, m_seriesList);
    }
    // The same for the generated live channels.
    void editLiveStreams(const std::function<void(QJsonArray& liveStreams)>& edit) { edit(m_liveStreams); }

    // get_series_info answers "episodes" as a list of season lists (position i
    // holds season i + 1) instead of an object keyed by season number.
    void setEpisodesAsList(bool asList) { m_episodesAsList = asList; }
    // Season 1 of every series also lists episodes a panel may send: one
    // without id, one whose "info" is not an object, one whose duration and
    // rating come as text and number the other way round.
    void setOddEpisodes(bool odd) { m_oddEpisodes = odd; }

    // get_series_info of that series leaves the episode out (a copy of a
    // series that lacks one episode).
    void dropEpisode(const QString& seriesId, int season, int episode) {
        m_droppedEpisodes.insert(QStringLiteral("%1:%2:%3").arg(seriesId).arg(season).arg(episode));
    }

    // The sign-in reply's "user_info" (editable: status, auth, allowed formats…).
    QJsonObject& userInfo() { return m_userInfo; }
    // Answers of player_api.php for `action` ("" = sign-in), consumed in order;
    // once used up the normal answer returns.
    void injectAction(const QString& action, QList<FakeResponse> responses);
    // The "epg_listings" of get_simple_data_table for a stream.
    void setListing(const QString& streamId, QJsonArray listing);
    // What a stream path answers (body and content type); default: 4 KiB of TS packets.
    void setStreamAnswer(QByteArray body, QByteArray contentType, int status = 200);

    // Serves `data` packed as asked at `path` (GET and HEAD), replacing an
    // earlier file there. A zip holds it under the path's file name without
    // ".zip". The content type follows the packing, or the suffix when plain.
    void hostFile(const QString& path, const QByteArray& data, Compression compression = Compression::None);
    // Serves `data` sent with "Content-Encoding: gzip" (HTTP clients decode it
    // on the way, unlike a .gz file).
    void hostGzipEncodedFile(const QString& path, const QByteArray& data);
    // What xmltv.php answers to the panel's credentials (401 to others);
    // default: an empty guide. A zip holds it as "guide.xml".
    void setGuide(const QByteArray& xml, Compression compression = Compression::None);
    // Answers of a hosted file, get.php or xmltv.php, consumed in order before
    // the normal answer (slow, dropped, HTML error pages, statuses).
    void injectPath(const QString& path, QList<FakeResponse> responses);

    // host() + path.
    QString fileUrl(const QString& path) const;
    // get.php and xmltv.php with the panel's own credentials, percent-encoded.
    QString playlistUrl() const;
    QString guideUrl() const;

    // Builds a catalogue without a server (for benchmarks and parser tests).
    static void generate(const XtreamCatalogueSpec& spec, QJsonArray& vodCategories, QJsonArray& vodStreams,
                         QJsonArray& seriesCategories, QJsonArray& seriesList, QJsonArray& liveCategories,
                         QJsonArray& liveStreams);

private:
    FakeResponse playerApi(const RecordedRequest& request);
    FakeResponse stream(const RecordedRequest& request) const;
    QJsonObject seriesInfo(const QString& seriesId) const;
    bool hasPanelCredentials(const RecordedRequest& request) const;
    std::optional<FakeResponse> takeInjected(const QString& path);
    QString credentialQuery() const;

    QString m_username;
    QString m_password;
    XtreamCatalogueSpec m_spec;
    FakeHttpServer m_server;
    QJsonObject m_userInfo;
    QJsonArray m_vodCategories, m_vodStreams, m_seriesCategories, m_seriesList, m_liveCategories,
        m_liveStreams;
    QHash<QString, QList<FakeResponse>> m_injected;
    QHash<QString, QJsonArray> m_listings;
    QHash<QString, QList<FakeResponse>> m_injectedPaths;
    std::function<QString(const QString& key)> m_pictureAddress;
    QSet<QString> m_droppedEpisodes;
    bool m_episodesAsList = false;
    bool m_oddEpisodes = false;
    QByteArray m_streamBody;
    QByteArray m_streamType;
    int m_streamStatus = 200;
    QByteArray m_guideBody;
    QByteArray m_guideType;
};

}  // namespace tavix::fakes
