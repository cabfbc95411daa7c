#include "quick_actions_qml.h"

#include <QJSValue>
#include <QList>
#include <QPointer>

namespace tavix {

namespace {

struct QuickActionsOffer {
    QPointer<QObject> service;
    QList<QPointer<QuickActionsQml>> listeners;
};

QuickActionsOffer& quickActionsOffer() {
    static QuickActionsOffer offer;
    return offer;
}

void tellQuickActionsListeners() {
    QuickActionsOffer& offer = quickActionsOffer();
    offer.listeners.removeIf([](const QPointer<QuickActionsQml>& listener) { return listener.isNull(); });
    for (const QPointer<QuickActionsQml>& listener : std::as_const(offer.listeners))
        Q_EMIT listener->serviceChanged();
}

}  // namespace

QuickActionsQml::QuickActionsQml(QObject* parent) : QObject(parent) {
    quickActionsOffer().listeners.append(this);
}

QuickActionsQml::~QuickActionsQml() = default;

QuickActionsQml* QuickActionsQml::create(QQmlEngine*, QJSEngine*) {
    return new QuickActionsQml();
}

QObject* QuickActionsQml::service() const {
    return quickActionsOffer().service.data();
}

void QuickActionsQml::show(const QVariant& channel) {
    QObject* service = quickActionsOffer().service;
    if (!service)
        return;
    // A card handed a JavaScript object gives its channel as a map.
    const QVariant value = channel.metaType() == QMetaType::fromType<QJSValue>()
                               ? channel.value<QJSValue>().toVariant()
                               : channel;
    QMetaObject::invokeMethod(service, "show", Q_ARG(QVariant, value));
}

void QuickActionsQml::offer(QObject* service) {
    quickActionsOffer().service = service;
    tellQuickActionsListeners();
}

void QuickActionsQml::withdraw() {
    offer(nullptr);
}

}  // namespace tavix
