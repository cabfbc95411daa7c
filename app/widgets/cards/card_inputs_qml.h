#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <functional>

class QJSEngine;
class QQmlEngine;

namespace tavix {

class ChannelCardInputsSource;

// Hands every poster card the app's source of per-item state (history,
// source label, favourite). The app offers a maker once its holders exist;
// the source is made when the first card asks, so pages without cards (the
// sign-in, the first run) never load what cards read.
class CardInputsQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(CardInputs)
    QML_SINGLETON
    Q_PROPERTY(QObject* source READ source NOTIFY sourceChanged)
public:
    using Maker = std::function<ChannelCardInputsSource*()>;

    explicit CardInputsQml(QObject* parent = nullptr);
    ~CardInputsQml() override;
    static CardInputsQml* create(QQmlEngine* engine, QJSEngine*);

    // Null until a maker is offered.
    QObject* source() const;

    // The maker's source stays with its owner; withdraw() before it goes.
    static void offer(Maker maker);
    static void withdraw();

Q_SIGNALS:
    void sourceChanged();
};

}  // namespace tavix
