#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace tavix {

// Opens a title's trailers and clips in the user's browser. Only web
// addresses (http, https) are handed on: a video address comes from the
// backend, and another scheme could start any program the desktop maps it to.
class VideoLauncher {
public:
    using Opener = std::function<bool(const QUrl&)>;

    // False when the address is not a web address or nothing opened it.
    static bool launch(const QString& address, const Opener& open);

    // The preference of the app that should play videos; nothing writes it
    // on this platform, but a reset clears what an older setup left.
    static constexpr auto kPreferredVideoAppKey = "preferred_video_app";
};

}  // namespace tavix
