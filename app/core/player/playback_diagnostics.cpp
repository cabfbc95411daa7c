/*
 * Decides whether a diagnostics snapshot describes HDR video; an absent field never matches.
 */
#include "core/player/playback_diagnostics.h"

namespace tavix {

bool PlaybackDiagnostics::isHdr() const {
    return primaries == QStringLiteral("bt.2020") || transfer == QStringLiteral("smpte2084") ||
           transfer == QStringLiteral("arib-std-b67");
}

}  // namespace tavix
