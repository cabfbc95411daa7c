#pragma once

#include <QStringList>
#include <memory>

#include <qcoro/qcorotask.h>

namespace tavix {

class LocalChannelRepository;

// The share of the given sources' films and series that carry a TMDB id,
// from 0 to 1; 1 when there is nothing to match. A failing read throws.
QCoro::Task<double> tmdbEnrichmentFraction(std::shared_ptr<LocalChannelRepository> channels,
                                           QStringList activeSourceIds);

}  // namespace tavix
