#pragma once

#include <QList>
#include <QStringList>
#include <memory>

#include <qcoro/qcorotask.h>

#include "models/channel.h"

namespace tavix {

class LocalChannelRepository;

// The copies of the played content on the profile's other sources, at most
// one per source and never on the played channel's own source, in the order
// the stream arbitration should try them: for a live station the copies of
// the same quality first, then by source order; for a film or series the
// copies sharing its TMDB id. Anything else has none. A repository failure
// reaches the caller.
QCoro::Task<QList<Channel>> buildAlternativeChannels(Channel played,
                                                     std::shared_ptr<LocalChannelRepository> repository,
                                                     QStringList allowedSourceIds);

}  // namespace tavix
