#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <memory>

#include <qcoro/qcorotask.h>

#include "base/time/clock.h"
#include "models/channel.h"
#include "models/channel_epg.h"
#include "models/epg_program.h"

namespace tavix {

class LocalEpgRepository;

// The guide grid's programme lists. Live pages carry only the programme on
// air and the next one, while the grid shows two hours that the user moves
// forward; this reads, for the rows in view plus a margin, every programme
// from the one on air up to two hours past the window's end, one repository
// statement per batch of rows. A row's list only grows at its end while the
// window moves on (the "from" instant is fixed until the next reset), so
// programme indexes stay valid. Only the rows of the newest load (those in
// view plus the margin) are kept: a row's list spans every programme from
// the first load to the window's end, days of them once the window has
// moved on, so rows left behind are let go whatever the channel count.
class GuideProgrammeLoader {
public:
    static constexpr int kMargin = 10;
    static constexpr qint64 kLookAheadSeconds = 7200;

    // The most rows kept while rows first..last are asked for.
    static int rowBound(int first, int last) { return last - first + 1 + 2 * kMargin; }

    GuideProgrammeLoader(std::shared_ptr<const LocalEpgRepository> repository, std::shared_ptr<Clock> clock);

    // New rows. A row whose channel and guide id stay at its index keeps
    // its programmes until the next load() has read them again; the others
    // are dropped.
    void setChannels(QList<Channel> channels);
    // The stored guide changed: every row is read again from the present
    // moment at the next load(). Until then the rows keep what they showed,
    // so a key pressed meanwhile still finds the programmes on screen.
    void reset();

    // Makes sure rows first..last (plus the margin) hold programmes up to
    // `windowEnd` + 2 h. True when a row's list changed. A load overtaken by
    // setChannels() or reset() changes nothing.
    QCoro::Task<bool> load(int first, int last, QDateTime windowEnd);

    // The row's programmes: the loaded list, else its own guide data.
    QList<EpgProgram> programsOf(int row) const;
    int loadedRowCount() const;
    const QList<Channel>& channels() const { return m_state->channels; }
    // Read since the last reset or change of its channel.
    bool isLoaded(int row) const;

private:
    struct Row {
        ChannelEpg epg;
        // Invalid once the row waits to be read again.
        QDateTime until;
    };
    struct State {
        QList<Channel> channels;
        QHash<int, Row> rows;
        QDateTime from;
        quint64 generation = 0;
        // The rows of the newest load, margin included: loads overlap while
        // keys repeat, and one finishing late must not keep its older rows.
        int keepFirst = 0;
        int keepLast = -1;
    };

    void evictOutsideNewest();

    std::shared_ptr<const LocalEpgRepository> m_repository;
    std::shared_ptr<Clock> m_clock;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

}  // namespace tavix
