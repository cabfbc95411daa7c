/*
 * Runs the page fetches of one grid as coroutines and publishes each outcome as its state. Page 1
 * opens a new run with a higher generation, while later pages keep the generation of their run. A
 * load publishes only if its run is still the current one when the fetch returns.
 */
#include "core/catalogue/browse_notifier.h"

#include "base/async/spawn.h"
#include "base/state/providers.h"

namespace tavix {

BrowseNotifier::BrowseNotifier(BrowseReaders readers, QString type, BrowseFilter filter)
    : StateNotifier(AsyncValue<BrowseResult>::loading()),
      m_readers(std::move(readers)),
      m_type(std::move(type)),
      m_filter(std::move(filter)) {}

BrowseNotifier::~BrowseNotifier() {
    *m_alive = false;
}

void BrowseNotifier::start() {
    m_paging = std::make_shared<BrowseServerPaging>();
    spawn(load(1, {}), QStringLiteral("browse page"));
}

QCoro::Task<void> BrowseNotifier::loadMore() {
    if (m_loading || !state().hasValue() || state().isLoading() || !state().value().hasMore)
        co_return;
    auto loading = load(state().value().page + 1, state().value().channels);
    co_await loading;
}

QCoro::Task<void> BrowseNotifier::refresh() {
    // The total of the previous run stays until a reply brings a new one.
    auto paging = std::make_shared<BrowseServerPaging>();
    paging->total = m_paging->total;
    // A new object replaces the old one, so a load still running from the previous run writes its
    // cursor into its own copy and not into this run's.
    m_paging = std::move(paging);
    setState(AsyncValue<BrowseResult>::loading());
    auto loading = load(1, {});
    co_await loading;
}

QCoro::Task<void> BrowseNotifier::load(int page, QList<Channel> previous) {
    if (page == 1)
        ++m_generation;
    const quint64 generation = m_generation;
    const auto alive = m_alive;
    m_loading = true;
    std::optional<BrowseResult> fetched;
    std::exception_ptr error;
    try {
        auto fetching = fetchBrowsePage(m_readers, m_filter, m_type, page, std::move(previous), m_paging);
        fetched = co_await fetching;
    } catch (...) {
        error = std::current_exception();
    }
    // The alive flag is a local copy and is tested first, because after destruction no member may
    // be read. An outdated load also leaves m_loading alone: the flag now belongs to the newer
    // run.
    if (!*alive || generation != m_generation)
        co_return;
    m_loading = false;
    if (error)
        setState(state().toError(error, describeError(error)));
    else
        setState(AsyncValue<BrowseResult>::data(std::move(*fetched)));
}

}  // namespace tavix
