#pragma once

#include <xcb/xcb.h>
#include <QImage>
#include <QString>

namespace tavix::e2e {

// Takes pictures of windows of the X server and keeps them in the build tree
// (e2e-artifacts/) so a failed run can be looked at afterwards.
class Screenshots {
public:
    // The window's current contents as the X server holds them; a null image on failure.
    static QImage grab(xcb_window_t window);
    // Writes `image` as e2e-artifacts/<name>.png, replacing an older one whole;
    // returns the path, or an empty string when it could not be written.
    static QString save(const QImage& image, const QString& name);
    static QString artifactsDir();
};

}  // namespace tavix::e2e
