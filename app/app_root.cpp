#include "app_root.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLocale>
#include <QPointer>
#include <QQmlEngine>

#include "core/api/cache/cache_providers.h"
#include "core/async/spawn.h"
#include "core/l10n/app_localizations.h"
#include "core/lifecycle/app_lifecycle_tracker.h"
#include "core/router/router.h"
#include "core/startup/startup_cache.h"
#include "l10n/translations.h"
#include "providers/api_providers.h"
#include "providers/router_providers.h"
#include "screen_registry.h"

namespace tavix {

AppRoot::AppRoot(QObject* parent) : QObject(parent) {}

AppRoot::~AppRoot() {
    QCoreApplication::instance()->removeEventFilter(this);
    // Views let go of the router before the container that made it ends.
    m_router.reset();
    Q_EMIT readyChanged();
    m_container.reset();
}

QObject* AppRoot::router() const {
    return m_router.get();
}

void AppRoot::componentComplete() {
    chooseLanguage();
    QCoreApplication::instance()->installEventFilter(this);
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [] { AppLifecycleTracker::instance().noteLifecycleChange(); });
    }
    spawn(start(), QStringLiteral("app start"));
}

QCoro::Task<void> AppRoot::start() {
    QPointer<AppRoot> self(this);
    m_container = std::make_unique<ProviderContainer>();
    ProviderContainer* container = m_container.get();
    auto loading = container->read(startupCacheProvider)->load();
    co_await loading;
    if (!self)
        co_return;
    auto opening = container->read(cacheServiceProvider)->init();
    co_await opening;
    if (!self)
        co_return;
    m_router = container->read(routerProvider);
    Q_EMIT readyChanged();
}

void AppRoot::chooseLanguage() {
    const QString chosen =
        installTranslations(AppLocalizations::resolveLanguage(QLocale::system().uiLanguages()));
    if (chosen == m_language)
        return;
    m_language = chosen;
    if (QQmlEngine* engine = qmlEngine(this))
        engine->retranslate();
    Q_EMIT languageChanged();
}

bool AppRoot::eventFilter(QObject* watched, QEvent* event) {
    if (watched == QCoreApplication::instance() && event->type() == QEvent::LocaleChange)
        chooseLanguage();
    return QObject::eventFilter(watched, event);
}

QObject* AppRoot::createViewModel(const QString& screen, const QVariantMap& arguments, QObject* owner) {
    if (!m_container || !m_router || !owner)
        return nullptr;
    QObject* model =
        ScreenRegistry::createViewModel(screen, ScreenContext{*m_container, m_router, arguments, owner});
    // The page item owns the view model; QML must not collect it.
    if (model)
        QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    return model;
}

}  // namespace tavix
