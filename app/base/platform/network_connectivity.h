#pragma once

#include <QObject>

#include "base/platform/platform_services.h"

namespace tavix {

// Online state from Qt's network information backend (NetworkManager on Linux).
// Without a backend the state is taken as online, so nothing waits for a
// reconnection that would never be reported.
class NetworkConnectivity : public QObject, public ConnectivityService {
    Q_OBJECT
    Q_INTERFACES(tavix::ConnectivityService)
public:
    explicit NetworkConnectivity(QObject* parent = nullptr);

    bool isOnline() const override { return m_online; }
    void subscribe(QObject* context, std::function<void(bool)> onChange) override;

Q_SIGNALS:
    void onlineChanged(bool online);

private:
    bool m_online = true;
};

}  // namespace tavix
