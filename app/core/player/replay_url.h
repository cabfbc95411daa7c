#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace tavix::replay_url {

// Panels serve catch-up recordings only to the client identity their replay
// players send, so replay opens (and nothing else) carry this User-Agent.
inline constexpr auto kUserAgent = "TiviMate/5.1.0";

// Engine probing for replays, whose streams start without an index: both
// values go to "demuxer-lavf-probesize" and "demuxer-lavf-analyzeduration".
inline constexpr auto kProbeValue = "50M";

// ".../streaming/timeshift.php?...&start=YYYY-MM-DD:HH-MM&duration=MIN".
bool isQueryForm(const QString& url);
// ".../timeshift/USER/PASS/MIN/START/ID.ts", START in Unix seconds or a
// YYYY-MM-DD:HH-MM stamp.
bool isPathForm(const QString& url);
inline bool isReplay(const QString& url) {
    return isQueryForm(url) || isPathForm(url);
}

// The start the address names, in local time; none when it names none.
std::optional<QDateTime> parseStart(const QString& url);
std::optional<QDateTime> parsePathStart(const QString& url);
// Whether the path form's start is a stamp (else Unix seconds), so a
// rewritten address keeps the form it came with.
bool pathUsesDateStamp(const QString& url);

// The address of the same recording from `newStart` for `remainingSeconds`
// (sent as whole minutes, rounded up, at least 1). An address that cannot
// be rewritten comes back unchanged.
QString rewrite(const QString& url, const QDateTime& newStart, qint64 remainingSeconds);
QString rewritePath(const QString& url, const QDateTime& newStart, qint64 remainingSeconds);

// YYYY-MM-DD:HH-MM-SS from the time's own fields.
QString formatQueryStart(const QDateTime& time);
// YYYY-MM-DD:HH-MM of the time in local time.
QString formatPathStamp(const QDateTime& time);
qint64 minutesFor(qint64 remainingSeconds);

}  // namespace tavix::replay_url
