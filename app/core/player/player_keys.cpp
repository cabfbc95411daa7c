/*
 * Maps raw Qt key codes to what the player page should do. classifyPlayerKey() first reduces a
 * code to a PlayerKey, and decidePlayerKey() then combines it with the playback kind and the
 * overlay state. Both are pure functions: the caller carries out the action.
 */
#include "core/player/player_keys.h"

namespace tavix {

// The digit codes are consecutive, so the distance from Key_0 is the digit: Key_7 gives u'0' + 7,
// which is "7".
std::optional<QString> digitFromKey(int key) {
    // Keypad digits carry the same key codes with the keypad modifier.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return QString(QChar(u'0' + (key - Qt::Key_0)));
    return std::nullopt;
}

PlayerKey classifyPlayerKey(int key) {
    if (digitFromKey(key))
        return PlayerKey::Digit;
    switch (key) {
        case Qt::Key_Select:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return PlayerKey::Select;
        case Qt::Key_Escape:
        case Qt::Key_Back:
            return PlayerKey::Back;
        case Qt::Key_Space:
        case Qt::Key_MediaTogglePlayPause:
        case Qt::Key_MediaPlay:
        case Qt::Key_MediaPause:
            return PlayerKey::PlayPause;
        case Qt::Key_Up:
            return PlayerKey::Up;
        case Qt::Key_Down:
            return PlayerKey::Down;
        case Qt::Key_Left:
            return PlayerKey::Left;
        case Qt::Key_Right:
            return PlayerKey::Right;
        default:
            return PlayerKey::Other;
    }
}

PlayerKeyDecision decidePlayerKey(PlayerPlaybackKind kind, bool controlsVisible, bool channelListOpen,
                                  PlayerKey key) {
    // The tests run from the most specific state to the most general. With a channel list, Up and
    // Down change the channel even while the controls show.
    const auto handled = [](PlayerKeyAction action) { return PlayerKeyDecision{true, action}; };
    if (kind == PlayerPlaybackKind::LiveWithList) {
        if (channelListOpen) {
            // The open list navigates by itself; only Back closes it here.
            return key == PlayerKey::Back ? handled(PlayerKeyAction::ToggleChannelList) : PlayerKeyDecision{};
        }
        switch (key) {
            case PlayerKey::Digit:
                return handled(PlayerKeyAction::EnterDigit);
            case PlayerKey::Up:
                return handled(PlayerKeyAction::PreviousChannel);
            case PlayerKey::Down:
                return handled(PlayerKeyAction::NextChannel);
            case PlayerKey::Select:
                return handled(PlayerKeyAction::ToggleChannelList);
            default:
                break;
        }
    }
    switch (key) {
        case PlayerKey::Left:
            return handled(PlayerKeyAction::StepBack);
        case PlayerKey::Right:
            return handled(PlayerKeyAction::StepForward);
        case PlayerKey::PlayPause:
            return handled(PlayerKeyAction::TogglePlayback);
        case PlayerKey::Back:
            return handled(PlayerKeyAction::Back);
        default:
            break;
    }
    // With the controls visible, the remaining keys stay unhandled so that they can move the
    // focus. With them hidden, any key left over brings them up, except Select, which toggles
    // playback.
    if (controlsVisible)
        return {};
    if (key == PlayerKey::Select)
        return handled(PlayerKeyAction::TogglePlayback);
    return handled(PlayerKeyAction::ShowControls);
}

}  // namespace tavix
