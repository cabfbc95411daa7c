#pragma once

#include <QString>

namespace tavix::manage_categories_texts {

// "Something went wrong".
QString somethingWentWrong();
// "Manage Movies Categories" with the type's label where the language puts it.
QString title(const QString& type);

}  // namespace tavix::manage_categories_texts
