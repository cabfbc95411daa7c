#include "quick_actions_qml.h"

#include <QList>
#include <QPointer>

#include "providers/content_quick_actions_service.h"

namespace tavix {

namespace {

struct QuickActionsOffer {
    std::shared_ptr<ContentQuickActionsService> service;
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
    return quickActionsOffer().service.get();
}

void QuickActionsQml::show(const QVariant& channel) {
    if (const auto& service = quickActionsOffer().service)
        service->show(channel);
}

void QuickActionsQml::offer(std::shared_ptr<ContentQuickActionsService> service) {
    quickActionsOffer().service = std::move(service);
    tellQuickActionsListeners();
}

void QuickActionsQml::withdraw() {
    offer(nullptr);
}

}  // namespace tavix
