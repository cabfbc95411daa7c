#pragma once

#include <QByteArray>
#include <QString>

namespace tavix::fakes {

class FakeHttpServer;

// A stand-in for the avatar service on the dev server: GET
// {prefix}/9.x/{style}/svg?seed=… answers a small SVG drawn from the style
// and the seed alone (the same picture for the same pair, every run), for
// the three styles the app offers; anything else is a 404.
class DevAvatarRoutes {
public:
    static constexpr auto kPrefix = "/avatars";

    static void install(FakeHttpServer& server);
    // The picture, or empty for a style the service does not draw.
    static QByteArray svg(const QString& style, const QString& seed);
};

}  // namespace tavix::fakes
