/*
 * Keeps one process-wide offer, shared by the QML objects and the static calls, and makes the card
 * source from it on first read. Offering or withdrawing a maker tells the living listeners, whose
 * bindings then read source() again.
 */
#include "card_inputs_qml.h"

#include <QList>
#include <QPointer>

#include "core/widgets/channel_card_inputs_source.h"

namespace tavix {

namespace {

struct CardInputsOffer {
    CardInputsQml::Maker maker;
    QPointer<ChannelCardInputsSource> made;
    QList<QPointer<CardInputsQml>> listeners;
};

CardInputsOffer& cardInputsOffer() {
    static CardInputsOffer offer;
    return offer;
}

void tellCardInputsListeners() {
    CardInputsOffer& offer = cardInputsOffer();
    offer.listeners.removeIf([](const QPointer<CardInputsQml>& listener) { return listener.isNull(); });
    for (const QPointer<CardInputsQml>& listener : std::as_const(offer.listeners))
        Q_EMIT listener->sourceChanged();
}

}  // namespace

CardInputsQml::CardInputsQml(QObject* parent) : QObject(parent) {
    cardInputsOffer().listeners.append(this);
}

CardInputsQml::~CardInputsQml() = default;

CardInputsQml* CardInputsQml::create(QQmlEngine*, QJSEngine*) {
    return new CardInputsQml();
}

QObject* CardInputsQml::source() const {
    CardInputsOffer& offer = cardInputsOffer();
    // The pointer clears itself when the source is destroyed, so a later read calls the maker
    // again.
    if (!offer.made && offer.maker)
        offer.made = offer.maker();
    return offer.made;
}

void CardInputsQml::offer(Maker maker) {
    cardInputsOffer().maker = std::move(maker);
    // Forgotten before the listeners are told, because their bindings may read source() during the
    // signal.
    cardInputsOffer().made = nullptr;
    tellCardInputsListeners();
}

void CardInputsQml::withdraw() {
    offer(nullptr);
}

}  // namespace tavix
