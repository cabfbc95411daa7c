#pragma once

#include <QList>
#include <chrono>
#include <memory>

#include <qcoro/qcorotask.h>

#include "core/api/http_response.h"
#include "models/channel.h"

namespace tavix {

class LocalChannelRepository;

inline constexpr std::chrono::seconds kComingSoonDelay{3};
inline constexpr std::chrono::seconds kComingSoonRevalidateAfter{604800};
inline constexpr int kComingSoonLimit = 20;

// The announced titles of an answer ({"channels": [...]}), in order; an
// answer without that array or with an element that is no channel fails.
QList<Channel> comingSoonChannelsOf(const HttpResponse& answer);

// The titles of which no catalogue row of the same type and TMDB id exists in
// any source of the device; titles without TMDB id always stay. One query per
// id, one after another, none for an empty list.
QCoro::Task<QList<Channel>> withoutHeldTitles(std::shared_ptr<LocalChannelRepository> channels,
                                              QList<Channel> titles);

}  // namespace tavix
