#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>

#include "base/state/providers.h"
#include "core/catalogue/browse_view_model.h"
#include "core/catalogue/catalogue_list_view_model.h"
#include "core/catalogue/catalogue_tab_view_model.h"
#include "core/catalogue/category_page_view_model.h"

namespace tavix {

using RoutePush = std::function<void(QString address, QVariant extra)>;

// The view model of the category page over its page holder: a merged live
// category (two or more "memberIds" in the arguments) pages its members,
// any other the category of "categoryId" of "type" (every type without).
CategoryPageViewModel* makeCategoryPageViewModel(ProviderContainer& container, const QVariantMap& arguments,
                                                 RoutePush push, QObject* parent,
                                                 const QString& language = QStringLiteral("en"));

// The category rows of one type ("movie", "series" or "live"); live shows
// the merged live catalogue.
CatalogueListViewModel* makeCatalogueListViewModel(ProviderContainer& container, const QString& type,
                                                   RoutePush push, QObject* parent, const QString& language);

// The holders a pull-to-refresh of the films ("movie") or series tab
// reloads, in order.
QStringList catalogueTabRefreshHolderNames(const QString& type);
void refreshCatalogueTab(ProviderContainer& container, const QString& type);

// The films or series tab over the catalogue, feed, favourite, history,
// genre and filter holders of its type; it rebuilds on every change of them.
CatalogueTabViewModel* makeCatalogueTabViewModel(ProviderContainer& container, const QString& type,
                                                 RoutePush push, const QString& language, QObject* parent);

// The browse grid of one type over its browse holder; `back` is the host's
// clear-filter action.
BrowseViewModel* makeBrowseViewModel(ProviderContainer& container, const QString& type, RoutePush push,
                                     const QString& language, QObject* parent);

}  // namespace tavix
