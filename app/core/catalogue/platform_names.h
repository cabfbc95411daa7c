#pragma once

#include <QList>
#include <QString>

#include "core/catalogue/platform_provider.h"

namespace tavix {

// The one name under which the variants and sub-channels of a streaming
// service are shown ("Netflix Kids", "Max Amazon Channel", "Hulu (No Ads)"
// fold into their service). White space is collapsed; a name nothing matches
// comes back so, its letter case kept.
QString canonicalProviderName(const QString& name);

// Folds platforms of one canonical name into one entry, in the order of each
// group's first member: the member already bearing the canonical name, else
// the one with the highest count, gives id, logo and backdrop; the counts add
// up.
QList<PlatformProvider> deduplicateProviders(const QList<PlatformProvider>& platforms);

}  // namespace tavix
