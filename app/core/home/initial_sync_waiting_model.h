#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

#include "base/time/clock.h"

namespace tavix {

// The messages of the first-sync waiting view: three while the content syncs,
// then two while TMDB matching runs, else the one loading message. They are
// French in every interface language, as the view's title and pills are.
QStringList initialSyncWaitingMessages(bool contentSyncing, bool tmdbMatching);

// The waiting view's rotating message: every 2 s, while there are at least
// two, the next one shows; a change of the flags that leaves the index
// outside the list starts again at the first.
class InitialSyncWaitingModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool contentSyncing READ contentSyncing WRITE setContentSyncing NOTIFY changed)
    Q_PROPERTY(bool tmdbMatching READ tmdbMatching WRITE setTmdbMatching NOTIFY changed)
    Q_PROPERTY(int messageIndex READ messageIndex NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString syncingPill READ syncingPill CONSTANT)
    Q_PROPERTY(QString tmdbPill READ tmdbPill CONSTANT)
public:
    static constexpr std::chrono::seconds kRotation{2};

    explicit InitialSyncWaitingModel(std::shared_ptr<Clock> clock, QObject* parent = nullptr);

    bool contentSyncing() const { return m_contentSyncing; }
    bool tmdbMatching() const { return m_tmdbMatching; }
    void setContentSyncing(bool on);
    void setTmdbMatching(bool on);
    int messageIndex() const { return m_index; }
    QString message() const;
    QString title() const;
    QString syncingPill() const;
    QString tmdbPill() const;

Q_SIGNALS:
    void changed();

private:
    void flagsChanged();
    void rotate();

    std::shared_ptr<Clock> m_clock;
    TimerHandle m_rotation;
    bool m_contentSyncing = false;
    bool m_tmdbMatching = false;
    int m_index = 0;
};

}  // namespace tavix
