#pragma once

#include <QString>
#include <QStringList>
#include <tuple>

#include "base/state/providers.h"
#include "core/catalogue/browse_notifier.h"

namespace tavix {

// The chosen filter of each type's browse grid ("movie", "series"), for the
// whole run.
extern const Family<QString, NotifierProvider<BrowseFilterCacheNotifier>> browseFilterCacheProvider;

// The paged browse grid of one type under its cached filter; starts again
// from page 1 when the filter, the hidden channels, the sources or the kids
// age change. Lingers once no grid watches it.
extern const Family<QString, NotifierProvider<BrowseNotifier>> browseProvider;

// The key of a genre list: the content type and the display language.
struct GenresKey {
    QString channelType;
    QString lang;

    bool operator<(const GenresKey& other) const {
        return std::tie(channelType, lang) < std::tie(other.channelType, other.lang);
    }
};

// The genre names of a type's chip bar, for the whole run; empty on any failure.
extern const Family<GenresKey, Provider<QStringList>> genresProvider;

// How the grid names a streaming platform from the platform list already
// loaded; it names none until the platform list exists.
extern const ValueProvider<PlatformNameLookup> platformNameLookupProvider;

}  // namespace tavix
