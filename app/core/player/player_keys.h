#pragma once

#include <QString>
#include <Qt>
#include <optional>

namespace tavix {

// The keys the player page reacts to, whatever device sent them.
enum class PlayerKey {
    Other,
    Select,     // Select, Return, Enter
    Back,       // Escape, Back
    PlayPause,  // Space and the media play/pause keys
    Digit,
    Up,
    Down,
    Left,
    Right,
};

enum class PlayerPlaybackKind { OnDemand, LiveWithList, Live };

enum class PlayerKeyAction {
    None,
    ToggleChannelList,
    EnterDigit,
    PreviousChannel,
    NextChannel,
    // Seeks on demand, then shows the controls; live only shows them.
    StepBack,
    StepForward,
    TogglePlayback,
    // Dismisses the skip pill, else hides the controls, else leaves.
    Back,
    ShowControls,
};

struct PlayerKeyDecision {
    bool handled = false;
    PlayerKeyAction action = PlayerKeyAction::None;

    bool operator==(const PlayerKeyDecision&) const = default;
};

// "0".."9" for the main row's and the keypad's digit keys, else none.
std::optional<QString> digitFromKey(int key);
PlayerKey classifyPlayerKey(int key);

// The page's key table, for key-down events that are no repeats. An unhandled
// key goes on to the window's own bindings (focus moves, activation).
PlayerKeyDecision decidePlayerKey(PlayerPlaybackKind kind, bool controlsVisible, bool channelListOpen,
                                  PlayerKey key);

}  // namespace tavix
