#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "models/source.h"

namespace tavix {

class TokenStorage;

// The persisted copy of a profile's source list: JSON text of the Source
// objects in the backend's order, kept in the secure store (it holds provider
// passwords) through TokenStorage, which can find every copy to clear it.

// None when there is no copy or it cannot be read or decoded.
QCoro::Task<std::optional<QList<Source>>> readSourcesCache(std::shared_ptr<TokenStorage> tokens,
                                                           QString profileId);
// Failures are swallowed: the copy is only a fallback.
QCoro::Task<void> writeSourcesCache(std::shared_ptr<TokenStorage> tokens, QString profileId,
                                    QList<Source> sources);

}  // namespace tavix
