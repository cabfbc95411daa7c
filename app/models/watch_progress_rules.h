#pragma once

namespace tavix {

// Progress thresholds shared by the detail page, home rows, history and player.
namespace watchProgress {

inline constexpr double kCompletedRatio = 0.9;
inline constexpr double kStartedAfterSeconds = 10.0;
inline constexpr double kResumeAfterSeconds = 5.0;

// Completed at a progress ratio of 0.9 or more.
inline bool isCompleted(double ratio) {
    return ratio >= kCompletedRatio;
}
// Started, and resume offered, after more than 10 s.
inline bool isStarted(double positionSeconds) {
    return positionSeconds > kStartedAfterSeconds;
}
// A resume position is passed to the player only when over 5 s.
inline bool passesResumePosition(double positionSeconds) {
    return positionSeconds > kResumeAfterSeconds;
}

}  // namespace watchProgress

}  // namespace tavix
