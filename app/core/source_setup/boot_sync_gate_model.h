#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>

#include "core/sources/boot_sync_state.h"

namespace tavix {

// What the boot-sync gate reads and calls.
struct BootSyncGateDependencies {
    std::function<BootSyncState()> state;
    // The run is still deciding whether a gate is needed.
    std::function<bool()> evaluating;
    std::function<void()> cancel;
    std::function<void()> dismissRecap;
    // The display language; empty when no localisation is installed.
    std::function<QString()> language;
};

// The boot-sync gate between the routed content and the user: which of its
// four faces shows, and the texts of the progress and recap pages.
class BootSyncGateModel : public QObject {
    Q_OBJECT
    // "content", "blank", "progress" or "recap".
    Q_PROPERTY(QString view READ view NOTIFY changed)
    // The pages behind the gate may be made: the content shows and no run is
    // still deciding whether a gate comes.
    Q_PROPERTY(bool contentReady READ contentReady NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString sourceLabel READ sourceLabel NOTIFY changed)
    Q_PROPERTY(QString phaseLabel READ phaseLabel NOTIFY changed)
    Q_PROPERTY(QString explanation READ explanation NOTIFY changed)
    Q_PROPERTY(bool showCancel READ showCancel NOTIFY changed)
    Q_PROPERTY(QString cancelText READ cancelText NOTIFY changed)
    Q_PROPERTY(QString recapTitle READ recapTitle NOTIFY changed)
    Q_PROPERTY(QString recapBody READ recapBody NOTIFY changed)
    Q_PROPERTY(QString continueText READ continueText NOTIFY changed)
    // One map per result, in run order: name, outcome ("success", "error",
    // "timeout"), detail.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
public:
    explicit BootSyncGateModel(BootSyncGateDependencies deps, QObject* parent = nullptr);

    // The state changed: everything is read again.
    void refresh();

    QString view() const;
    bool contentReady() const;
    QString title() const;
    QString sourceLabel() const;
    QString phaseLabel() const;
    QString explanation() const;
    bool showCancel() const;
    QString cancelText() const;
    QString recapTitle() const;
    QString recapBody() const;
    QString continueText() const;
    QVariantList rows() const;

    Q_INVOKABLE void cancel();
    Q_INVOKABLE void dismissRecap();

Q_SIGNALS:
    void changed();

private:
    QString language() const;

    BootSyncGateDependencies m_deps;
    BootSyncState m_state;
};

}  // namespace tavix
