#pragma once

#include <QObject>

#include "base/platform/platform_services.h"

namespace tavix {

// Online state from Qt's network information backend (NetworkManager on Linux).
// Without a backend the state is taken as online, so nothing waits for a
// reconnection that would never be reported. The backend is loaded by
// start(), not on construction: loading it opens plugins and GLib's modules,
// which the host keeps off the way to the first frame.
class NetworkConnectivity : public QObject, public ConnectivityService {
    Q_OBJECT
    Q_INTERFACES(tavix::ConnectivityService)
public:
    explicit NetworkConnectivity(QObject* parent = nullptr);

    // Loads the backend and takes its state; later calls do nothing.
    void start();

    bool isOnline() const override { return m_online; }
    void subscribe(QObject* context, std::function<void(bool)> onChange) override;

Q_SIGNALS:
    void onlineChanged(bool online);

private:
    bool m_online = true;
    bool m_started = false;
};

}  // namespace tavix
