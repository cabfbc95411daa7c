// The player page's key table over every playback kind, the controls shown
// or hidden and the channel list open or closed.

#include <gtest/gtest.h>

#include "core/player/player_keys.h"

namespace tavix {
namespace {

using A = PlayerKeyAction;
using K = PlayerKey;
using P = PlayerPlaybackKind;

struct KeyTableCase {
    const char* name;
    P kind;
    bool controls;
    bool listOpen;
    K key;
    bool handled;
    A action;
};

TEST(PlayerKeyTable, FirstMatchingRuleDecides) {
    const KeyTableCase cases[] = {
        // An open list takes every key but Back.
        {"list open, back closes it", P::LiveWithList, false, true, K::Back, true, A::ToggleChannelList},
        {"list open, down goes to the list", P::LiveWithList, false, true, K::Down, false, A::None},
        {"list open, digit goes to the list", P::LiveWithList, true, true, K::Digit, false, A::None},
        {"list open, select goes to the list", P::LiveWithList, false, true, K::Select, false, A::None},
        // A list zaps even with the controls up; Select opens the list.
        {"list, digit", P::LiveWithList, true, false, K::Digit, true, A::EnterDigit},
        {"list, up", P::LiveWithList, true, false, K::Up, true, A::PreviousChannel},
        {"list, down hidden", P::LiveWithList, false, false, K::Down, true, A::NextChannel},
        {"list, select shown", P::LiveWithList, true, false, K::Select, true, A::ToggleChannelList},
        {"list, select hidden", P::LiveWithList, false, false, K::Select, true, A::ToggleChannelList},
        {"list, left", P::LiveWithList, true, false, K::Left, true, A::StepBack},
        {"list, space", P::LiveWithList, true, false, K::PlayPause, true, A::TogglePlayback},
        {"list, back", P::LiveWithList, true, false, K::Back, true, A::Back},
        {"list, other key shown", P::LiveWithList, true, false, K::Other, false, A::None},
        {"list, other key hidden", P::LiveWithList, false, false, K::Other, true, A::ShowControls},
        // Live without a list: no zapping, no list.
        {"live, digit hidden", P::Live, false, false, K::Digit, true, A::ShowControls},
        {"live, digit shown", P::Live, true, false, K::Digit, false, A::None},
        {"live, up shown moves focus", P::Live, true, false, K::Up, false, A::None},
        {"live, select hidden pauses", P::Live, false, false, K::Select, true, A::TogglePlayback},
        {"live, right", P::Live, false, false, K::Right, true, A::StepForward},
        {"live, list flag ignored", P::Live, true, true, K::Back, true, A::Back},
        // On demand: arrows left/right seek always; up/down move the focus
        // when the controls are up and bring them up when hidden.
        {"on demand, left shown", P::OnDemand, true, false, K::Left, true, A::StepBack},
        {"on demand, right hidden", P::OnDemand, false, false, K::Right, true, A::StepForward},
        {"on demand, up shown", P::OnDemand, true, false, K::Up, false, A::None},
        {"on demand, up hidden", P::OnDemand, false, false, K::Up, true, A::ShowControls},
        {"on demand, select shown activates", P::OnDemand, true, false, K::Select, false, A::None},
        {"on demand, select hidden", P::OnDemand, false, false, K::Select, true, A::TogglePlayback},
        {"on demand, play/pause", P::OnDemand, true, false, K::PlayPause, true, A::TogglePlayback},
        {"on demand, back hidden", P::OnDemand, false, false, K::Back, true, A::Back},
        {"on demand, digit hidden", P::OnDemand, false, false, K::Digit, true, A::ShowControls},
    };
    for (const KeyTableCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decidePlayerKey(c.kind, c.controls, c.listOpen, c.key),
                  (PlayerKeyDecision{c.handled, c.action}));
    }
}

TEST(PlayerKeyTable, QtKeysMapToThePlayersKeys) {
    const std::pair<int, K> keys[] = {
        {Qt::Key_Select, K::Select},
        {Qt::Key_Return, K::Select},
        {Qt::Key_Enter, K::Select},
        {Qt::Key_Escape, K::Back},
        {Qt::Key_Back, K::Back},
        {Qt::Key_Space, K::PlayPause},
        {Qt::Key_MediaTogglePlayPause, K::PlayPause},
        {Qt::Key_MediaPlay, K::PlayPause},
        {Qt::Key_MediaPause, K::PlayPause},
        {Qt::Key_0, K::Digit},
        {Qt::Key_9, K::Digit},
        {Qt::Key_Up, K::Up},
        {Qt::Key_Down, K::Down},
        {Qt::Key_Left, K::Left},
        {Qt::Key_Right, K::Right},
        {Qt::Key_A, K::Other},
        {Qt::Key_Tab, K::Other},
        {Qt::Key_F1, K::Other},
    };
    for (const auto& [qtKey, expected] : keys) {
        SCOPED_TRACE(qtKey);
        EXPECT_EQ(classifyPlayerKey(qtKey), expected);
    }
    EXPECT_EQ(digitFromKey(Qt::Key_0), std::optional<QString>(QStringLiteral("0")));
    EXPECT_EQ(digitFromKey(Qt::Key_7), std::optional<QString>(QStringLiteral("7")));
    EXPECT_EQ(digitFromKey(Qt::Key_ParenLeft), std::nullopt);
    EXPECT_EQ(digitFromKey(Qt::Key_A), std::nullopt);
}

}  // namespace
}  // namespace tavix
