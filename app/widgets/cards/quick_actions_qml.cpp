/*
 * Holds the offered service in one process-wide record and tells the living QML objects when it is
 * replaced or withdrawn. A request to show a sheet looks the service up at that moment, reads the
 * title from what the card handed over and starts the opening as a separate task.
 */
#include "quick_actions_qml.h"

#include <QJSValue>
#include <QList>
#include <QPointer>
#include <QQuickItem>

#include "base/async/spawn.h"
#include "providers/content_quick_actions_service.h"
#include "quick_actions_opener.h"

namespace tavix {

namespace {

struct QuickActionsOffer {
    // A guarded pointer, since the service belongs to others: it reads as null once the service is
    // destroyed. That clearing sends no signal, so only withdraw() or a new offer makes bindings
    // read again.
    QPointer<QObject> service;
    QList<QPointer<QuickActionsQml>> listeners;
};

QuickActionsOffer& quickActionsOffer() {
    static QuickActionsOffer offer;
    return offer;
}

void tellQuickActionsListeners() {
    QuickActionsOffer& offer = quickActionsOffer();
    // Destroyed listeners leave null entries behind, which are dropped here before the loop
    // dereferences the rest.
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

void QuickActionsQml::show(const QVariant& channel, QQuickItem* opener, bool offerQualityChange,
                           const QString& liveCategoryId) {
    // The cast gives null both when nothing is offered and when the object is of another type.
    auto* service = qobject_cast<ContentQuickActionsService*>(quickActionsOffer().service.data());
    if (!service)
        return;
    // A card handed a JavaScript object gives its channel as a map.
    const std::optional<Channel> title = quickActionsTitleOf(
        channel.metaType() == QMetaType::fromType<QJSValue>() ? channel.value<QJSValue>().toVariant()
                                                              : channel);
    // An argument that yields no title opens no sheet.
    if (!title)
        return;
    spawn(openQuickActionsForReplay(
              lendQuickActionsOpener(service->replaySteps(opener), opener), *title,
              liveCategoryId.isEmpty() ? std::nullopt : std::optional<QString>(liveCategoryId),
              offerQualityChange),
          QStringLiteral("quick actions sheet"));
}

void QuickActionsQml::returnKeys(QQuickItem* item) {
    returnKeysAfterSheet(item);
}

void QuickActionsQml::offer(QObject* service) {
    quickActionsOffer().service = service;
    tellQuickActionsListeners();
}

void QuickActionsQml::withdraw() {
    offer(nullptr);
}

}  // namespace tavix
