#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantMap>
#include <memory>

#include <qcoro/qcorotask.h>

namespace tavix {

class FirstPageTiming;
class HolderChannelCardInputs;
class MemoryPressureMonitor;
class GlobalSyncWatcher;
class ProviderContainer;
class RootState;
class Router;
class QualityPickerService;
class SnackBarService;

// The entry of the app code and its root scope for QML. At creation it logs
// the start, starts the playback engine's log forwarding and installs the
// translations; then it owns the state container of the run, runs the
// start-up tasks (platform probe, start-up snapshot, response cache; nothing
// on the network) before the first page is chosen, and hands the router to
// the page stack. After that it starts the root state, the sync watcher and
// the theme's binding; the crash-report client starts after the first frame.
// It also picks the language from the system's list (again when that list
// changes) and reports the application's lifecycle changes.
class AppRoot : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QObject* router READ router NOTIFY readyChanged)
    Q_PROPERTY(QObject* rootState READ rootState NOTIFY readyChanged)
    Q_PROPERTY(QObject* snackBar READ snackBar NOTIFY readyChanged)
    Q_PROPERTY(QObject* qualityPicker READ qualityPicker NOTIFY readyChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)
public:
    explicit AppRoot(QObject* parent = nullptr);
    ~AppRoot() override;

    QObject* router() const;
    QObject* rootState() const;
    QObject* snackBar() const;
    QObject* qualityPicker() const;
    bool ready() const { return m_router != nullptr; }
    const QString& language() const { return m_language; }

    // The view model of a screen's page, owned by `owner` (the page item) so it
    // goes with the page; null for screens that need none.
    Q_INVOKABLE QObject* createViewModel(const QString& screen, const QVariantMap& arguments, QObject* owner);

    // The window has drawn its first frame; only the first call counts.
    Q_INVOKABLE void firstFrameDrawn();
    // The page stack holds a page in `window`'s scene (timed for the first one).
    Q_INVOKABLE void pageShown(QObject* window);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void readyChanged();
    void languageChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<void> start();
    void chooseLanguage();
    void applicationStateChanged(Qt::ApplicationState state);
    void releaseImageMemory();

    std::unique_ptr<ProviderContainer> m_container;
    // Every view model handed out; the ones still alive at the end go before
    // the container, since their teardown still reads holders.
    QList<QPointer<QObject>> m_viewModels;
    std::shared_ptr<Router> m_router;
    std::unique_ptr<RootState> m_rootState;
    std::unique_ptr<GlobalSyncWatcher> m_syncWatcher;
    std::shared_ptr<SnackBarService> m_snackBar;
    std::shared_ptr<QualityPickerService> m_qualityPicker;
    // What the poster cards read of the holders; made when the first card asks.
    std::unique_ptr<HolderChannelCardInputs> m_cardInputs;
    FirstPageTiming* m_firstPage = nullptr;
    MemoryPressureMonitor* m_memoryPressure = nullptr;
    QString m_language;
    bool m_firstFrameSeen = false;
};

}  // namespace tavix
