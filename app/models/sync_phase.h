#pragma once

#include <QString>

namespace tavix {

// Steps of one source sync; the declaration order is the value's index.
enum class SyncPhase {
    Credentials,
    Download,
    Parse,
    Upsert,
    Push,
    Analyze,
    Complete,
    Error,
};

// "credentials", "download", …
QString syncPhaseName(SyncPhase phase);
// "SyncPhase." + name
QString toString(SyncPhase phase);

}  // namespace tavix
