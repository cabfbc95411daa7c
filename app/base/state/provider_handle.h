#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include "base/state/provider_container.h"

namespace tavix {

// How QML sees one holder: its status, value and error, and a way to reload.
// The handle listens to the holder for as long as it lives.
class ProviderHandle : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QVariant value READ value NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool reloading READ reloading NOTIFY changed)
public:
    ProviderHandle(ProviderContainer& container, const ProviderBase& provider, QObject* parent = nullptr);

    // "loading", "data" or "error".
    QString status() const;
    QVariant value() const;
    QString error() const;
    bool loading() const;
    bool reloading() const;

    Q_INVOKABLE void reload();

Q_SIGNALS:
    void changed();

private:
    ProviderContainer* m_container;
    const ProviderBase* m_provider;
    ProviderSubscription m_subscription;
};

}  // namespace tavix
