#pragma once

#include <QObject>

class QSocketNotifier;

namespace tavix::devserver {

// Turns SIGINT and SIGTERM into the `stopRequested` signal on the event loop:
// the handler only writes a byte to a socket pair, everything else happens
// outside the signal handler.
class StopSignals : public QObject {
    Q_OBJECT
public:
    explicit StopSignals(QObject* parent = nullptr);
    ~StopSignals() override;

    // False when the socket pair or the handlers could not be set up.
    bool isWatching() const { return m_notifier != nullptr; }

Q_SIGNALS:
    void stopRequested(int signal);

private:
    void onReadable();

    QSocketNotifier* m_notifier = nullptr;
};

}  // namespace tavix::devserver
