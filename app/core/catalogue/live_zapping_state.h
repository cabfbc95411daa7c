#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "base/state/state_notifier.h"
#include "models/channel.h"

namespace tavix {

// The channel list a live channel was opened from, and the position of the
// playing one in it.
struct LiveTvState {
    QList<Channel> channels;
    int currentIndex = 0;

    // The same list (shared, not copied) at another position.
    LiveTvState copyWith(int index) const { return LiveTvState{channels, index}; }
    // The state of opening `channelId` from `channels`: its position by id,
    // 0 when it is not in the list.
    static LiveTvState opening(QList<Channel> channels, const QString& channelId);
};

// The live category chosen in the live catalogue view.
struct LiveBrowseState {
    std::optional<QString> selectedCategoryId;

    // Without an argument the selection stays; an explicit absent value clears it.
    LiveBrowseState copyWith() const { return *this; }
    LiveBrowseState copyWith(std::optional<QString> categoryId) const {
        return LiveBrowseState{std::move(categoryId)};
    }
    bool operator==(const LiveBrowseState&) const = default;
};

class LiveTvNotifier : public StateNotifier<LiveTvState> {
    Q_OBJECT
public:
    LiveTvNotifier() : StateNotifier(LiveTvState{}) {}

    // Live navigation replaces the whole state when it opens a list.
    void replace(LiveTvState state) { setState(std::move(state)); }
    // The same list with the new position.
    void updateIndex(int index) { setState(state().copyWith(index)); }
};

class LiveBrowseNotifier : public StateNotifier<LiveBrowseState> {
    Q_OBJECT
public:
    LiveBrowseNotifier() : StateNotifier(LiveBrowseState{}) {}

    void setCategory(std::optional<QString> categoryId) { setState(state().copyWith(std::move(categoryId))); }
};

}  // namespace tavix
