/*
 * Default watch-next hooks: each coroutine drops its argument and finishes at once, so awaiting
 * one changes nothing.
 */
#include "core/history/watch_next_service.h"

namespace tavix {

WatchNextService::~WatchNextService() = default;

QCoro::Task<void> WatchNextService::upsert(WatchNextEntry) {
    co_return;
}

QCoro::Task<void> WatchNextService::remove(QString) {
    co_return;
}

QCoro::Task<void> WatchNextService::syncFromHistory(QList<WatchHistoryItem>) {
    co_return;
}

}  // namespace tavix
