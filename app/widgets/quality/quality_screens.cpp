// The live channel opener in the screen registry: views that list live
// channels make one and hand it the chosen catalogue id.

#include "providers/live_channel_opener.h"
#include "screen_registry.h"

namespace tavix {
namespace {

const ScreenRegistration liveChannelOpener("LiveChannelOpener", [](const ScreenContext& context) -> QObject* {
    return new LiveChannelOpener(context.container, context.owner);
});

}  // namespace
}  // namespace tavix
