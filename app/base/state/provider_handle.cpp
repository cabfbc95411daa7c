/*
 * Forwards a holder's state to QML through a subscription held as long as the handle. Getters ask
 * the element afresh on each call, and one changed() signal serves all properties. Once the
 * element is gone, the handle reports loading with an empty value and error.
 */
#include "base/state/provider_handle.h"

namespace tavix {

ProviderHandle::ProviderHandle(ProviderContainer& container, const ProviderBase& provider, QObject* parent)
    : QObject(parent), m_container(&container), m_provider(&provider) {
    // listen() builds the holder before it adds the callback, so the first build emits no
    // changed().
    m_subscription = container.listen(provider, [this] { Q_EMIT changed(); });
}

QString ProviderHandle::status() const {
    auto element = m_subscription.element();
    if (!element)
        return QStringLiteral("loading");
    switch (element->statusForView()) {
        case AsyncStatus::Data:
            return QStringLiteral("data");
        case AsyncStatus::Error:
            return QStringLiteral("error");
        case AsyncStatus::Loading:
            break;
    }
    return QStringLiteral("loading");
}

QVariant ProviderHandle::value() const {
    auto element = m_subscription.element();
    return element ? element->valueForView() : QVariant();
}

QString ProviderHandle::error() const {
    auto element = m_subscription.element();
    return element ? element->errorForView() : QString();
}

bool ProviderHandle::loading() const {
    auto element = m_subscription.element();
    return !element || element->statusForView() == AsyncStatus::Loading;
}

bool ProviderHandle::reloading() const {
    auto element = m_subscription.element();
    return element && element->isReloadingForView();
}

// The handle's own subscription counts as a listener, so an existing holder recomputes at once
// rather than on the next read.
void ProviderHandle::reload() {
    m_container->invalidate(*m_provider);
}

}  // namespace tavix
