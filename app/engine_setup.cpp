/*
 * Attaches the shared image cache and the two image providers to the QML engine it is given.
 */
#include "engine_setup.h"

#include "widgets/common/vector_icon_provider.h"
#include "widgets/images/avatar_image_provider.h"
#include "widgets/images/tavix_image_cache_manager.h"

namespace tavix {

void prepareEngine(QQmlEngine& engine) {
    TavixImageCacheManager::installOn(&engine);
    AvatarImageProvider::installOn(&engine);
    VectorIconProvider::installOn(&engine);
}

}  // namespace tavix
