/*
 * Joins the build's media root and a fixed subfolder at compile time.
 */
#include "support/media_folder.h"

namespace tavix::e2e {

QString mediaFolder() {
    return QStringLiteral(TAVIX_E2E_MEDIA_ROOT "/encoded");
}

}  // namespace tavix::e2e
