#pragma once

#include <QString>
#include <chrono>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "core/epg/epg_container.h"

namespace tavix {

class Clock;
class HttpClient;

// The address of one provider to test before a source is created.
struct ProviderProbeTarget {
    // The playlist address (M3U, or the panel's get.php address).
    QString url;
    // Set only for an Xtream account.
    std::optional<QString> xtreamHost;
    std::optional<QString> xtreamUsername;
    std::optional<QString> xtreamPassword;

    bool isXtream() const { return xtreamHost.has_value(); }
};

// The tests the source forms run against provider hosts. They go through the
// provider client they are given, which never carries the backend's token;
// only the playlist's HEAD goes out on a request of its own, equally without
// credentials.
namespace connection_probe {

inline constexpr std::chrono::milliseconds kTimeout{15000};
inline constexpr auto kUserAgent = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36";
// A host that ignores the range and sends the whole file is cut off here;
// the probes never need more than the first KiB.
inline constexpr qint64 kMaxProbeBytes = 1024 * 1024;

// Completes when the provider answered acceptably; otherwise throws the
// failed step's error (SyncFailure, RequestError).
//  - Xtream: the panel's sign-in must accept the account.
//  - M3U: a HEAD of the playlist; without any answer, or answered 405 by a
//    host that does not serve HEAD, a GET of the first 1 KiB instead. The
//    final status must lie in 200..399; otherwise a "provider" SyncFailure
//    with that status (0 for none).
QCoro::Task<void> probeProvider(ProviderProbeTarget target, std::shared_ptr<HttpClient> http,
                                std::shared_ptr<Clock> clock);

// The container kind of the guide file at `url`, from its first bytes (a
// ranged GET of 64 bytes; statuses 200..399 count as answers). Throws the
// client's error when the request fails or the status is refused.
QCoro::Task<EpgContainer> probeEpgContainer(std::shared_ptr<HttpClient> http, QString url);

}  // namespace connection_probe
}  // namespace tavix
