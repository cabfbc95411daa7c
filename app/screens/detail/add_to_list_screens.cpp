// The detail page's add-to-list sheet in the screen registry.

#include "core/widgets/channel_variant.h"
#include "providers/add_to_list_sheet_model.h"
#include "screen_registry.h"

namespace tavix {
namespace {

// "channel": the title (a ChannelValue or its backend JSON).
const ScreenRegistration addToListSheet("AddToListSheet", [](const ScreenContext& context) -> QObject* {
    const std::optional<Channel> channel =
        channelFromVariant(context.arguments.value(QStringLiteral("channel")));
    if (!channel)
        return nullptr;
    return new AddToListSheetModel(context.container, *channel, context.owner);
});

}  // namespace
}  // namespace tavix
