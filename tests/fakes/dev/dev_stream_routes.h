#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

#include "base/time/clock.h"
#include "fakes/dev/live_hls_playlist.h"
#include "fakes/dev/test_media.h"
#include "fakes/xtream/fake_xtream_panel.h"

namespace tavix::fakes {

// Serves the test media at a FakeXtreamPanel's stream addresses, for GET and
// HEAD, replacing the panel's fixed stream answer:
//   /live/U/P/ID.m3u8    a live HLS playlist whose segments are /hls/NAME
//   /live/U/P/ID.ts      the live transport stream
//   /movie/U/P/ID.EXT, /series/U/P/ID.EXT    the film
//   /timeshift/U/P/MIN/START/ID.ts, /streaming/timeshift.php    the transport stream
// A stream address with the wrong account answers 403, an unknown live or
// film id 404. Files honour Range.
class DevStreamRoutes {
public:
    DevStreamRoutes(FakeXtreamPanel& panel, const TestMedia& media, QString username, QString password,
                    std::shared_ptr<Clock> clock);

    // The live playlist as it reads now.
    QByteArray livePlaylist() const;

private:
    FakeResponse stream(const RecordedRequest& request) const;
    FakeResponse timeshiftPhp(const RecordedRequest& request) const;
    FakeResponse segment(const RecordedRequest& request) const;
    static QStringList encodedSegments(const RecordedRequest& request);

    const TestMedia& m_media;
    QString m_username;
    QString m_password;
    std::shared_ptr<Clock> m_clock;
    LiveHlsPlaylist m_playlist;
    QSet<QString> m_liveIds;
    QSet<QString> m_filmIds;
};

}  // namespace tavix::fakes
