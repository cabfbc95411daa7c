/*
 * Pairs a channel list with the position of the opened channel; if an id occurs twice, the first
 * match wins.
 */
#include "core/catalogue/live_zapping_state.h"

namespace tavix {

LiveTvState LiveTvState::opening(QList<Channel> channels, const QString& channelId) {
    int index = 0;
    for (int i = 0; i < channels.size(); ++i) {
        if (channels.at(i).id() == channelId) {
            index = i;
            break;
        }
    }
    return LiveTvState{std::move(channels), index};
}

}  // namespace tavix
