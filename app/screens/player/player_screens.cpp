// The player page's entry in the screen registry, and the opener that views
// hand a film or episode to.

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <stdexcept>

#include "core/router/router.h"
#include "providers/channel_play_opener.h"
#include "providers/player_session_providers.h"
#include "screen_registry.h"

namespace tavix {
namespace {

constexpr auto kPlayerRoute = "/player";

const ScreenRegistration playerScreen("PlayerScreen", [](const ScreenContext& context) -> QObject* {
    auto launch = PlayerLaunch::fromExtra(context.arguments);
    if (!launch)
        return nullptr;
    PlayerSession::Dependencies deps = playerSessionDependencies(context.container);
    const std::shared_ptr<Router> router = context.router;
    // Leaves only while the player is the page on top.
    deps.popRoute = [router] {
        if (QUrl(router->location()).path() == QLatin1String(kPlayerRoute))
            router->pop();
    };
    // The next item of a chain takes this page's place; the pages below
    // (the detail page the chain started from) stay as they are.
    deps.replaceRoute = [router](QVariantMap next) {
        if (QUrl(router->location()).path() == QLatin1String(kPlayerRoute))
            router->replace(QLatin1String(kPlayerRoute), next);
    };
    QPointer<QQuickItem> item = qobject_cast<QQuickItem*>(context.owner);
    // The page's window, kept apart from the page so that full screen is
    // still left while the page is being destroyed.
    auto shownIn = std::make_shared<QPointer<QQuickWindow>>(item ? item->window() : nullptr);
    deps.setFullScreen = [shownIn](bool enter) -> QCoro::Task<void> {
        QQuickWindow* window = *shownIn;
        if (!window)
            throw std::runtime_error("the player has no window");
        if (enter)
            window->showFullScreen();
        else
            window->showNormal();
        co_return;
    };
    auto* session = new PlayerSession(std::move(*launch), std::move(deps), context.owner);
    // The window minimised or hidden counts as the app going to the
    // background: the position is saved then. Closing it ends the app: the
    // save and the stream's release go out before the process ends.
    if (item) {
        const auto watchWindow = [session, shownIn](QQuickWindow* window) {
            if (!window)
                return;
            *shownIn = window;
            QObject::connect(window, &QWindow::visibilityChanged, session, [session](QWindow::Visibility v) {
                if (v == QWindow::Minimized || v == QWindow::Hidden)
                    session->applicationSuspended();
            });
            // By name: the close event's type is not public.
            QObject::connect(window, SIGNAL(closing(QQuickCloseEvent*)), session, SLOT(windowClosing()));
        };
        watchWindow(item->window());
        QObject::connect(item, &QQuickItem::windowChanged, session, watchWindow);
    }
    session->start();
    return session;
});

const ScreenRegistration channelPlayOpener("ChannelPlayOpener", [](const ScreenContext& context) -> QObject* {
    return new ChannelPlayOpener(context.container, context.owner);
});

}  // namespace
}  // namespace tavix
