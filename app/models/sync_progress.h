#pragma once

#include <QString>
#include <chrono>
#include <optional>

#include "models/sync_phase.h"

namespace tavix {

// One progress report of a source sync, as published on the engine's stream.
struct SyncProgressEvent {
    QString sourceId;
    SyncPhase phase = SyncPhase::Credentials;
    std::optional<qint64> processed;
    std::optional<qint64> total;
    std::optional<QString> message;
    std::chrono::milliseconds elapsed{0};

    // "SyncProgressEvent(src=…, phase=…, elapsed=…ms[, p/t][, message])"
    QString toString() const;

    bool operator==(const SyncProgressEvent&) const = default;
};

}  // namespace tavix
