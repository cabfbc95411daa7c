#pragma once

#include <QJsonObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/time/clock.h"
#include "core/detail/channel_detail.h"
#include "core/detail/detail_key.h"
#include "data/local/user_state_hydration.h"

namespace tavix {

class LocalChannelRepository;
struct LocalChannel;

// How long opening a page waits for the backend's detail before showing the
// catalogue row alone; the request itself runs on.
inline constexpr std::chrono::milliseconds kDetailWarmUp{500};

// What the detail loaders read. `detail` starts (or joins) the one load of a
// title's detail JSON; `scope` is the current profile's sources and kids age.
struct ChannelDetailReaders {
    std::shared_ptr<LocalChannelRepository> channels;
    std::shared_ptr<Clock> clock;
    std::function<QCoro::Task<UserStateScope>()> scope;
    std::function<QCoro::Task<std::optional<qint64>>(LocalChannel)> resolveTmdb;
    std::function<QCoro::Task<QJsonObject>(DetailKey)> detail;
};

// The error of a channel id that the page may not open: no row, a row of a
// source outside the profile's, or a title its kids rule refuses. Shaped as
// the backend's 404 for "/channels/<id>"; no request is sent.
[[noreturn]] void throwChannelNotFound(const QString& channelId);

// The page of a catalogue row: its TMDB id (own, a twin's, or the resolver's
// for films and series), with the detail JSON warmed for up to 500 ms.
QCoro::Task<ChannelDetail> loadChannelDetail(ChannelDetailReaders readers, QString channelId);

// The page of a TMDB title: a local copy of the profile by TMDB id, else by
// the detail's title (and year), else the virtual channel from the detail.
// `watchDetail` reads the detail JSON so that a new one recomputes the page.
QCoro::Task<ChannelDetail> loadTmdbDetail(ChannelDetailReaders readers, DetailKey key,
                                          std::function<QCoro::Task<QJsonObject>(DetailKey)> watchDetail);

}  // namespace tavix
