// Test-only QML type (module TavixTest): the app's quick-actions service over
// a FakeBackend (signed in, one profile); a card's request handed to open()
// shows a real sheet in a host bound to `service`, and a Replay choice is
// recorded as the replay programmes the opener would show.

#include <QtQml/qqml.h>
#include <QJSValue>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QTemporaryDir>
#include <memory>

#include <qcoro/qcorotask.h>

#include "base/async/spawn.h"
#include "base/config/app_config.h"
#include "base/storage/memory_preference_store.h"
#include "base/storage/memory_secure_store.h"
#include "core/auth/token_storage.h"
#include "core/lifecycle/app_lifecycle_tracker.h"
#include "fakes/backend/fake_backend.h"
#include "fakes/time/manual_clock.h"
#include "models/profile.h"
#include "providers/content_quick_actions_service.h"
#include "providers/core_providers.h"
#include "providers/history_providers.h"
#include "providers/lifecycle_providers.h"
#include "providers/profile_providers.h"
#include "providers/source_providers.h"

namespace {

// Runs the quick-actions service in a provider container wired to a fake backend, in-memory stores
// and a temporary folder. The constructor signs in first and then builds the container and the
// service, in that order, because each step needs the one before. A test calls open() with a
// channel, the service supplies the steps of the flow, and the replay step is swapped for one that
// records the channel's id in replays.
class QuickActionsProbe : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* service READ service CONSTANT)
    // The channel ids whose replay programmes were asked for, in order.
    Q_PROPERTY(QStringList replays READ replays NOTIFY replaysChanged)
public:
    explicit QuickActionsProbe(QObject* parent = nullptr) : QObject(parent) {
        // A failed start only logs a warning; construction goes on.
        if (!m_backend.start())
            qWarning("quick actions probe: the fake backend did not start");
        const QString account =
            m_backend.addAccount(QStringLiteral("ada@example.com"), QStringLiteral("pw-1234"));
        const QString profileId = m_backend.addProfile(account, QStringLiteral("Ada"));
        const auto tokens = m_backend.issueTokens(account);
        // The writes are coroutines, so the constructor blocks on each one; both tokens are in the
        // store before the container that uses it exists.
        QCoro::waitFor(
            m_secrets->write(QString::fromLatin1(tavix::TokenStorage::kAccessToken), tokens.accessToken));
        QCoro::waitFor(
            m_secrets->write(QString::fromLatin1(tavix::TokenStorage::kRefreshToken), tokens.refreshToken));
        tavix::AppConfig config;
        // The address is known only from the backend object, so the config is filled in at run
        // time.
        config.backendUrl = m_backend.apiBaseUrl();
        config.dataDir = m_dir.filePath(QStringLiteral("data"));
        config.configDir = m_dir.filePath(QStringLiteral("config"));
        // The overrides replace what the providers would otherwise build. The stores are shared
        // with the probe, the lifecycle tracker is passed as a bare pointer to a member, and the
        // container runs on the same virtual clock as the backend.
        m_container = std::make_unique<tavix::ProviderContainer>(
            m_clock, std::vector<tavix::ProviderOverride>{
                         tavix::appConfigProvider.overrideWithValue(config),
                         tavix::preferenceStoreProvider.overrideWithValue(m_preferences),
                         tavix::secureStoreProvider.overrideWithValue(m_secrets),
                         tavix::appLifecycleTrackerProvider.overrideWithValue(&m_lifecycle),
                         tavix::currentProfileProvider.overrideWith(
                             [profileId](tavix::Ref&) -> QCoro::Task<tavix::Profile> {
                                 // Uses the id the backend gave the profile, so requests made for
                                 // this profile match one the backend knows.
                                 co_return tavix::Profile::fromJson(QJsonObject{
                                     {QStringLiteral("id"), profileId},
                                     {QStringLiteral("name"), QStringLiteral("Ada")},
                                     {QStringLiteral("created_at"), QStringLiteral("2026-01-01T00:00:00Z")}});
                             }),
                         tavix::sourcesProvider.overrideWithValue(QList<tavix::Source>()),
                         tavix::bootSyncCompletedProvider.overrideWithValue(true),
                     });
        // No router: the sheet's continue-watching block has nowhere to go here.
        m_service = std::make_shared<tavix::ContentQuickActionsService>(*m_container, nullptr);
    }
    // The service was built on a reference to the container, so it goes first. The container goes
    // next, while the backend, the stores and the lifecycle tracker it was given still exist.
    ~QuickActionsProbe() override {
        m_service.reset();
        m_container.reset();
    }

    // The probe's shared pointer keeps ownership; QML gets a plain pointer that is valid as long
    // as the probe lives.
    QObject* service() const { return m_service.get(); }

    QStringList replays() const { return m_replays; }

    // What a card or tile hands over (a JavaScript object arrives as a map);
    // a live tile offers the quality change.
    Q_INVOKABLE void open(const QVariant& channel, bool offerQualityChange = false) {
        // A script object can arrive still wrapped as a QJSValue; toVariant() unwraps it to a map,
        // and any other value is passed on as it is.
        const std::optional<tavix::Channel> title = tavix::quickActionsTitleOf(
            channel.metaType() == QMetaType::fromType<QJSValue>() ? channel.value<QJSValue>().toVariant()
                                                                  : channel);
        // A value that yields no title opens nothing and records nothing.
        if (!title)
            return;
        tavix::QuickActionsReplaySteps steps = m_service->replaySteps(this);
        // Only this step is replaced; the others stay as the service made them. The guarded
        // pointer matters because the choice may come after the probe is gone.
        steps.showCatchup = [self = QPointer<QuickActionsProbe>(this)](tavix::Channel replayed) {
            if (!self)
                return;
            self->m_replays << replayed.id();
            Q_EMIT self->replaysChanged();
        };
        // open() returns without waiting for the sheet, so a test has to watch replays for the
        // outcome.
        tavix::spawn(
            tavix::openQuickActionsForReplay(std::move(steps), *title, std::nullopt, offerQualityChange),
            QStringLiteral("probe quick actions"));
    }

Q_SIGNALS:
    void replaysChanged();

private:
    // Declared before the backend, whose initialiser uses it: members are built in the order of
    // declaration.
    std::shared_ptr<tavix::ManualClock> m_clock = std::make_shared<tavix::ManualClock>();
    tavix::fakes::FakeBackend m_backend{m_clock};
    QTemporaryDir m_dir;
    std::shared_ptr<tavix::MemoryPreferenceStore> m_preferences =
        std::make_shared<tavix::MemoryPreferenceStore>();
    std::shared_ptr<tavix::MemorySecureStore> m_secrets = std::make_shared<tavix::MemorySecureStore>();
    tavix::AppLifecycleTracker m_lifecycle;
    std::unique_ptr<tavix::ProviderContainer> m_container;
    std::shared_ptr<tavix::ContentQuickActionsService> m_service;
    QStringList m_replays;
};

void registerQuickActionsProbe() {
    qmlRegisterType<QuickActionsProbe>("TavixTest", 1, 0, "QuickActionsProbe");
}

}  // namespace

Q_CONSTRUCTOR_FUNCTION(registerQuickActionsProbe)

#include "quick_actions_probe.moc"
