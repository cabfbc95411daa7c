// The category management sheet in the screen registry.

#include "providers/manage_categories_view_models.h"
#include "screen_registry.h"

namespace tavix {
namespace {

// "type": "movie", "series" or "live".
const ScreenRegistration manageCategoriesSheet(
    "ManageCategoriesSheet", [](const ScreenContext& context) -> QObject* {
        return makeManageCategoriesModel(
            context.container, context.arguments.value(QStringLiteral("type")).toString(), context.owner);
    });

}  // namespace
}  // namespace tavix
