#include "app_root.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLocale>
#include <QPixmapCache>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QThreadPool>

#include "base/async/exit_work.h"
#include "base/async/spawn.h"
#include "base/logging/app_logger.h"
#include "base/media/mpv_library.h"
#include "base/platform/memory_pressure_monitor.h"
#include "core/images/image_cache_store.h"
#include "core/l10n/app_localizations.h"
#include "core/lifecycle/app_lifecycle_tracker.h"
#include "core/player/player_log_bridge.h"
#include "core/router/router.h"
#include "core/shell/lifecycle_log.h"
#include "core/telemetry/telemetry.h"
#include "first_page_timing.h"
#include "l10n/translations.h"
#include "providers/auth_providers.h"
#include "providers/channel_card_inputs.h"
#include "providers/content_quick_actions_service.h"
#include "providers/core_providers.h"
#include "providers/playback_providers.h"
#include "providers/router_providers.h"
#include "providers/shell/global_sync_watcher.h"
#include "providers/shell/root_state.h"
#include "providers/shell/startup_tasks.h"
#include "providers/shell_providers.h"
#include "screen_registry.h"
#include "widgets/cards/card_inputs_qml.h"
#include "widgets/cards/quick_actions_qml.h"
#include "widgets/theme/theme_controller.h"

namespace tavix {

AppRoot::AppRoot(QObject* parent) : QObject(parent), m_firstPage(new FirstPageTiming(this)) {}

AppRoot::~AppRoot() {
    QCoreApplication::instance()->removeEventFilter(this);
    // Pages can outlive the root at shutdown; their view models (a player
    // saving its position, say) must finish while the holders still exist.
    for (const QPointer<QObject>& model : std::as_const(m_viewModels))
        delete model.data();
    m_viewModels.clear();
    CardInputsQml::withdraw();
    QuickActionsQml::withdraw();
    m_cardInputs.reset();
    // The watchers and views let go of the router and the holders before the
    // container that made them ends.
    m_syncWatcher.reset();
    m_rootState.reset();
    m_router.reset();
    m_snackBar.reset();
    m_qualityPicker.reset();
    Q_EMIT readyChanged();
    m_container.reset();
}

QObject* AppRoot::router() const {
    return m_router.get();
}

QObject* AppRoot::rootState() const {
    return m_rootState.get();
}

QObject* AppRoot::snackBar() const {
    return m_snackBar.get();
}

QObject* AppRoot::qualityPicker() const {
    return m_qualityPicker.get();
}

void AppRoot::componentComplete() {
    AppLogger::instance().info(QStringLiteral("app"), QStringLiteral("Tavix starting"));
    PlayerLogBridge::instance().start();
    chooseLanguage();
    QCoreApplication::instance()->installEventFilter(this);
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, &AppRoot::applicationStateChanged);
    }
    // The event loop has ended (the window closed): what a page started on
    // its way out (a player's last save and stream release) gets a bounded
    // while to reach the backend before the process goes.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
        Clock& clock = m_container ? m_container->clock() : *systemClock();
        if (!ExitWork::instance().drain(clock))
            AppLogger::instance().warning(QStringLiteral("app"),
                                          QStringLiteral("Exit work unfinished after the wait"));
    });
    spawn(start(), QStringLiteral("app start"));
}

QCoro::Task<void> AppRoot::start() {
    QPointer<AppRoot> self(this);
    m_container = std::make_unique<ProviderContainer>();
    ProviderContainer* container = m_container.get();
    auto preparing = runStartupTasks(*container);
    co_await preparing;
    if (!self)
        co_return;

    // The first page is chosen here, from the start-up snapshot.
    m_router = container->read(routerProvider);
    m_snackBar = container->read(snackBarServiceProvider);
    m_qualityPicker = container->read(qualityPickerServiceProvider);
    // The account state fills the session-expiry slot of the backend client.
    container->notifier(authProvider);
    if (ThemeController* theme = ThemeController::instance())
        theme->bindToContainer(*container);

    m_rootState = std::make_unique<RootState>(*container, m_router);
    m_syncWatcher = std::make_unique<GlobalSyncWatcher>(*container, m_router);
    connect(m_rootState.get(), &RootState::playerActiveChanged, this,
            [this] { m_syncWatcher->setPlayerActive(m_rootState->playerActive()); });
    m_rootState->start();
    m_syncWatcher->setPlayerActive(m_rootState->playerActive());
    CardInputsQml::offer([self, container]() -> ChannelCardInputsSource* {
        if (!self)
            return nullptr;
        if (!self->m_cardInputs)
            self->m_cardInputs = std::make_unique<HolderChannelCardInputs>(*container);
        return self->m_cardInputs.get();
    });
    QuickActionsQml::offer(container->read(contentQuickActionsServiceProvider).get());
    Q_EMIT readyChanged();

    spawn(adoptMovedSettings(*container, [self] { return !self.isNull(); }),
          QStringLiteral("settings moved out of the secure store"));
}

void AppRoot::firstFrameDrawn() {
    if (m_firstFrameSeen)
        return;
    m_firstFrameSeen = true;
    // The video engine's library is opened now, off the event loop: its
    // loading is the largest single cost of a start, and no page before the
    // player needs it (a player opened sooner opens it itself).
    QThreadPool::globalInstance()->start([] { mpvlib::load(); });
    if (m_container)
        Telemetry::start(m_container->read(appConfigProvider).crashDsn);
    m_memoryPressure = new MemoryPressureMonitor(this);
    connect(m_memoryPressure, &MemoryPressureMonitor::pressure, this, [this] {
        logMemoryPressure(AppLogger::instance());
        releaseImageMemory();
    });
    m_memoryPressure->start();
    // A cleared picture cache (sign-out) takes the decoded pictures with it.
    connect(&ImageCacheStore::shared(), &ImageCacheStore::cleared, this, &AppRoot::releaseImageMemory);
}

void AppRoot::releaseImageMemory() {
    // Drops the scene graph's caches and the decoded images no item shows;
    // images on screen stay, since their items still hold them.
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (auto* quickWindow = qobject_cast<QQuickWindow*>(window))
            quickWindow->releaseResources();
    }
    QPixmapCache::clear();
}

void AppRoot::pageShown(QObject* window) {
    if (m_router)
        m_firstPage->pageShown(qobject_cast<QQuickWindow*>(window), m_router->location());
}

void AppRoot::applicationStateChanged(Qt::ApplicationState state) {
    AppLifecycleTracker::instance().noteLifecycleChange();
    logLifecycleChange(AppLogger::instance(), state);
    if (m_rootState)
        m_rootState->applicationStateChanged(state);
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
    if (model) {
        QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
        m_viewModels.removeIf([](const QPointer<QObject>& kept) { return kept.isNull(); });
        m_viewModels.append(model);
    }
    return model;
}

}  // namespace tavix
