#pragma once

#include <QObject>
#include <memory>

#include "core/player/mpv_handle.h"

namespace tavix {

// The engine side of the video view: what the view needs to render a player's
// frames. Implemented by MpvPlayer; found with qobject_cast, which compares the
// interface id and so also works across binaries.
class MpvRenderSource {
public:
    virtual ~MpvRenderSource() = default;
    // The engine to render; empty once the player is disposed.
    virtual std::shared_ptr<MpvHandle> renderEngine() const = 0;
};

}  // namespace tavix

Q_DECLARE_INTERFACE(tavix::MpvRenderSource, "app.tavix.MpvRenderSource/1")
