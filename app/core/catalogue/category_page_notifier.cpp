/*
 * Holds the growing channel list of a category as an async state and extends it page by page.
 * start() publishes page 1, and each loadMore() fetches the page after `m_page` and publishes old
 * and new channels as one list. The subclasses supply only fetch(), which picks the single or the
 * merged query. Fetches can outlast the notifier, so each load holds a share of `m_alive` and
 * checks it before touching any member again.
 */
#include "core/catalogue/category_page_notifier.h"

#include "base/async/spawn.h"
#include "base/state/providers.h"

namespace tavix {

PagedCategoryNotifier::PagedCategoryNotifier(CategoryPageReaders readers, bool keepsName)
    : StateNotifier(AsyncValue<CategoryPage>::loading()),
      m_readers(std::move(readers)),
      m_keepsName(keepsName) {}

PagedCategoryNotifier::~PagedCategoryNotifier() {
    *m_alive = false;
}

void PagedCategoryNotifier::start() {
    m_page = 1;
    spawn(loadFirst(), QStringLiteral("category page"));
}

QCoro::Task<void> PagedCategoryNotifier::loadFirst() {
    // This copy lives in the coroutine's own frame, so the flag can still be read after the
    // notifier is gone.
    const auto alive = m_alive;
    std::optional<CategoryPage> page;
    std::exception_ptr error;
    try {
        auto fetching = fetch(1);
        page = co_await fetching;
    } catch (...) {
        error = std::current_exception();
    }
    if (!*alive)
        co_return;
    if (error)
        setState(state().toError(error, describeError(error)));
    else
        setState(AsyncValue<CategoryPage>::data(std::move(*page)));
}

QCoro::Task<void> PagedCategoryNotifier::loadMore() {
    // Page 1 has to be there, with no reload running, before anything can be appended to it.
    if (m_loadingMore || !state().hasValue() || state().isLoading() || !state().value().hasMore)
        co_return;
    m_loadingMore = true;
    const auto alive = m_alive;
    const int next = m_page + 1;
    std::optional<CategoryPage> fetched;
    std::exception_ptr error;
    try {
        auto fetching = fetch(next);
        fetched = co_await fetching;
    } catch (...) {
        error = std::current_exception();
    }
    if (!*alive)
        co_return;
    // Cleared only after the alive check, as it writes to a member, and before the state is
    // published, so a listener that asks for more at once is not turned away.
    m_loadingMore = false;
    if (error) {
        setState(state().toError(error, describeError(error)));
        co_return;
    }
    // Moves on only after success, so a failed page is the one asked for by the next attempt.
    m_page = next;
    // The combined page is complete before setState() replaces the state that `previous` is read
    // from.
    const CategoryPage& previous = state().value();
    CategoryPage combined;
    combined.name = m_keepsName ? previous.name : fetched->name;
    combined.channels = previous.channels + fetched->channels;
    combined.total = fetched->total;
    combined.hasMore = fetched->hasMore;
    setState(AsyncValue<CategoryPage>::data(std::move(combined)));
}

CategoryPageNotifier::CategoryPageNotifier(CategoryPageReaders readers, QString categoryId,
                                           std::optional<QString> type)
    : PagedCategoryNotifier(std::move(readers), false),
      m_categoryId(std::move(categoryId)),
      m_type(std::move(type)) {}

QCoro::Task<CategoryPage> CategoryPageNotifier::fetch(int page) {
    return fetchCategoryPage(readers(), m_categoryId, m_type, page);
}

MergedLiveCategoryPageNotifier::MergedLiveCategoryPageNotifier(CategoryPageReaders readers, QString key)
    : PagedCategoryNotifier(std::move(readers), true), m_key(std::move(key)) {}

QCoro::Task<CategoryPage> MergedLiveCategoryPageNotifier::fetch(int page) {
    // `m_total` is passed as a shared pointer, so the number outlives the notifier if a fetch is
    // still running, and page 2 sees what page 1 counted.
    return fetchMergedLiveCategoryPage(readers(), categoryIds(), page, m_total);
}

}  // namespace tavix
