// The root's own views in the screen registry.

#include "providers/signin_providers.h"
#include "screen_registry.h"

namespace tavix {
namespace {

// The announcement strip above the pages, shown on the sign-in pages only.
const ScreenRegistration announcementBanner("AnnouncementBanner",
                                            [](const ScreenContext& context) -> QObject* {
                                                return makeAnnouncementBannerModel(context.container,
                                                                                   /*loginPagesOnly=*/true,
                                                                                   context.owner)
                                                    .release();
                                            });

}  // namespace
}  // namespace tavix
