#pragma once

#include <QString>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/state/async_value.h"
#include "base/state/state_notifier.h"
#include "core/catalogue/browse_fetch.h"

namespace tavix {

// The chosen filter of one type's grid, absent until the catalogue tab sets
// one; it outlives the grid.
class BrowseFilterCacheNotifier : public StateNotifier<std::optional<BrowseFilter>> {
    Q_OBJECT
public:
    BrowseFilterCacheNotifier() : StateNotifier(std::nullopt) {}

    void set(BrowseFilter filter) { setState(std::move(filter)); }
    void clear() { setState(std::nullopt); }
};

// The paged browse grid of one type under one filter: page 1 on start(), the
// next page appended by loadMore(), page 1 again with the loading state on
// refresh(). A loadMore() while a page loads does nothing, so no page is
// appended twice; a refresh() drops whatever page was still loading.
class BrowseNotifier : public StateNotifier<AsyncValue<BrowseResult>> {
    Q_OBJECT
public:
    BrowseNotifier(BrowseReaders readers, QString type, BrowseFilter filter);
    ~BrowseNotifier() override;

    // Loads page 1 in the background.
    void start();
    QCoro::Task<void> loadMore();
    QCoro::Task<void> refresh();

    const QString& type() const { return m_type; }
    const BrowseFilter& filter() const { return m_filter; }
    bool isLoadingPage() const { return m_loading; }

private:
    QCoro::Task<void> load(int page, QList<Channel> previous);

    BrowseReaders m_readers;
    QString m_type;
    BrowseFilter m_filter;
    std::shared_ptr<BrowseServerPaging> m_paging = std::make_shared<BrowseServerPaging>();
    bool m_loading = false;
    // Bumped by every start and refresh: an older load publishes nothing.
    quint64 m_generation = 0;
    // Cleared on destruction: a fetch that finishes later publishes nothing.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace tavix
