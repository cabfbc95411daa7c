#pragma once

#include <QLocale>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

#include "base/state/async_value.h"
#include "core/catchup/catchup_days.h"
#include "core/catchup/catchup_programs_result.h"
#include "models/channel.h"

namespace tavix {

struct CatchupSheetDependencies {
    // The channel's replayable programmes as they stand.
    std::function<AsyncValue<CatchupProgramsResult>()> state;
    // Computes them again (the error view's retry).
    std::function<void()> retry;
    // Pushes a route on the opener's navigator.
    std::function<void(QString address, QVariant extra)> push;
    QLocale locale;
    QString language = QStringLiteral("en");
};

// The replay sheet of one channel: its header, the day chips, the selected
// day's programme tiles and the player's arguments of each tile.
class CatchupProgramsSheetModel : public QObject {
    Q_OBJECT
    // "loading", "error", "empty" or "ready".
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString logoUrl READ logoUrl CONSTANT)
    // "30 days of replay"; empty when the channel names no archive length.
    Q_PROPERTY(QString replayDaysText READ replayDaysText CONSTANT)
    Q_PROPERTY(QStringList days READ days NOTIFY changed)
    Q_PROPERTY(int selectedDay READ selectedDay NOTIFY changed)
    // One map per programme of the selected day: title, description,
    // startTime, endTime ("HH:mm", local) and accessibleName.
    Q_PROPERTY(QVariantList programmes READ programmes NOTIFY changed)
public:
    static constexpr double kSwipeVelocity = 300.0;

    CatchupProgramsSheetModel(CatchupSheetDependencies deps, Channel channel, QObject* parent = nullptr);

    // The holder changed: read it again (the selected day stays).
    Q_INVOKABLE void refresh();

    QString status() const;
    QString errorText() const { return m_state.errorText(); }
    QString title() const;
    QString logoUrl() const;
    QString replayDaysText() const;
    QStringList days() const;
    int selectedDay() const;
    QVariantList programmes() const;

    Q_INVOKABLE void selectDay(int index);
    // Left and Right of the TV layout: the previous or next chip when there
    // is one. Both count as handled even at the ends; other keys do not.
    Q_INVOKABLE bool dayKey(int key);
    // A horizontal drag over the list ended at this speed (pixels per
    // second): fast enough, to the left is the next (older) day.
    Q_INVOKABLE void swipeEnded(double velocity);
    Q_INVOKABLE void retry();
    // The player's arguments for the tile at `index` of the selected day,
    // with the programme that starts next that day as "nextEpisode".
    Q_INVOKABLE QVariantMap launchMap(int index) const;
    // A tile was activated: its launch waits until the sheet has closed and
    // a frame has passed. False for a position without a programme.
    Q_INVOKABLE bool openProgram(int index);
    // That frame has passed: the player starts only while the opener is
    // still shown; either way the launch is forgotten and the model goes.
    Q_INVOKABLE void launchPending(bool openerShown);
    bool hasPendingLaunch() const { return !m_pending.isEmpty(); }

Q_SIGNALS:
    void changed();

private:
    const CatchupDay* selected() const;
    const CatchupProgram* programmeAt(int index) const;
    void moveDay(int delta);

    CatchupSheetDependencies m_deps;
    Channel m_channel;
    AsyncValue<CatchupProgramsResult> m_state;
    std::vector<CatchupDay> m_days;
    int m_selectedDay = 0;
    QVariantMap m_pending;
};

}  // namespace tavix
