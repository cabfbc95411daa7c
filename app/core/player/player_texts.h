#pragma once

#include <QString>

// The player page's own texts, in the interface language.
namespace tavix::player_texts {

QString goBack();
QString live();
QString liveBroadcast();
QString changeQuality();
QString statistics();
QString format();
QString fullScreen();
QString exitFullScreen();
QString backward10();
QString forward10();
// "Seek bar, <position> of <duration>".
QString seekBar(const QString& position, const QString& duration);
QString nextEpisode();
QString backToLive();
QString audioAndSubtitles();
QString playbackSpeed();
QString modeFit();
QString modeFill();
QString modeZoom();
QString modeFixedHeight();
QString modeFixedWidth();
QString connectionsTitle();
QString connectionsText();
QString cancel();
QString continueAnyway();
QString unavailableTitle();
QString ok();
QString noSourceFree();
QString inUseByOn(const QString& profile, const QString& device);
QString inUseElsewhere();
QString inUseByOnAnotherDevice(const QString& profile);
QString startFailed();
// The live recovery gave up.
QString streamUnstable();
QString timeshiftUnavailable();

}  // namespace tavix::player_texts
