#include "base/platform/network_connectivity.h"

#include <QNetworkInformation>

namespace tavix {

NetworkConnectivity::NetworkConnectivity(QObject* parent) : QObject(parent) {}

void NetworkConnectivity::start() {
    if (m_started)
        return;
    m_started = true;
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return;
    auto* info = QNetworkInformation::instance();
    const auto apply = [this](QNetworkInformation::Reachability reachability) {
        // Unknown counts as online: only a backend that knows says offline.
        const bool online = reachability != QNetworkInformation::Reachability::Disconnected;
        if (online == m_online)
            return;
        m_online = online;
        Q_EMIT onlineChanged(online);
    };
    apply(info->reachability());
    connect(info, &QNetworkInformation::reachabilityChanged, this, apply);
}

void NetworkConnectivity::subscribe(QObject* context, std::function<void(bool)> onChange) {
    connect(this, &NetworkConnectivity::onlineChanged, context, std::move(onChange));
}

}  // namespace tavix
