#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

namespace tavix {

class BootstrapStateNotifier;

// What the gate around the page stack shows: its child, the progress view or
// the error view, following the one-time migration's state.
class BootstrapGateModel : public QObject {
    Q_OBJECT
    // "idle", "inProgress", "done" or "errored".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    // True when the gate shows its child (idle or done).
    Q_PROPERTY(bool showsContent READ showsContent NOTIFY changed)
    // The failure's English sentence while errored; empty otherwise.
    Q_PROPERTY(QString message READ message NOTIFY changed)
    // The step's phase word while it runs; empty otherwise.
    Q_PROPERTY(QString phase READ phase NOTIFY changed)
public:
    explicit BootstrapGateModel(BootstrapStateNotifier* notifier, QObject* parent = nullptr);

    QString state() const;
    bool showsContent() const;
    QString message() const;
    QString phase() const;

    // The error view's buttons.
    Q_INVOKABLE void retry();
    Q_INVOKABLE void continueAnyway();

    // Back to idle, then the step again; ends when the step does.
    QCoro::Task<void> retryAndWait();

Q_SIGNALS:
    void changed();

private:
    QPointer<BootstrapStateNotifier> m_notifier;
};

}  // namespace tavix
