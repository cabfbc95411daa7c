#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/state/async_value.h"
#include "base/state/state_notifier.h"
#include "core/catalogue/category_page_fetch.h"

namespace tavix {

// A paged category list: page 1 on start(), the next page appended by
// loadMore(). A loadMore() while one runs does nothing, so no page is
// appended twice; a failed page publishes the error and the page number
// stays.
class PagedCategoryNotifier : public StateNotifier<AsyncValue<CategoryPage>> {
    Q_OBJECT
public:
    ~PagedCategoryNotifier() override;

    // Loads page 1 in the background.
    void start();
    QCoro::Task<void> loadMore();

    int page() const { return m_page; }
    bool isLoadingMore() const { return m_loadingMore; }

protected:
    PagedCategoryNotifier(CategoryPageReaders readers, bool keepsName);
    virtual QCoro::Task<CategoryPage> fetch(int page) = 0;
    const CategoryPageReaders& readers() const { return m_readers; }

private:
    QCoro::Task<void> loadFirst();

    CategoryPageReaders m_readers;
    bool m_keepsName;
    int m_page = 1;
    bool m_loadingMore = false;
    // Cleared on destruction: a fetch that finishes later publishes nothing.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The pages of one local category (of one type, or of every type).
class CategoryPageNotifier : public PagedCategoryNotifier {
    Q_OBJECT
public:
    CategoryPageNotifier(CategoryPageReaders readers, QString categoryId, std::optional<QString> type);

protected:
    QCoro::Task<CategoryPage> fetch(int page) override;

private:
    QString m_categoryId;
    std::optional<QString> m_type;
};

// The pages of a merged live category; the key is mergedLivePageKey() of its
// members. The total is counted once, on page 1.
class MergedLiveCategoryPageNotifier : public PagedCategoryNotifier {
    Q_OBJECT
public:
    MergedLiveCategoryPageNotifier(CategoryPageReaders readers, QString key);

    QStringList categoryIds() const { return mergedLivePageIds(m_key); }
    qint64 total() const { return *m_total; }

protected:
    QCoro::Task<CategoryPage> fetch(int page) override;

private:
    QString m_key;
    std::shared_ptr<qint64> m_total = std::make_shared<qint64>(0);
};

}  // namespace tavix
