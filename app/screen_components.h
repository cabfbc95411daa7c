#pragma once

#include <QtQml/qqmlregistration.h>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlComponent>

class QJSEngine;
class QQmlEngine;

namespace tavix {

// Hands the route pages the QML component of a registered screen, so the
// page stack needs no list of screens of its own.
class ScreenComponents : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit ScreenComponents(QQmlEngine* engine, QObject* parent = nullptr);
    static ScreenComponents* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // Null for a screen that is not registered (the route then shows its
    // placeholder).
    Q_INVOKABLE QQmlComponent* component(const QString& screen);

private:
    QQmlEngine* m_engine;
    QHash<QString, QPointer<QQmlComponent>> m_components;
};

}  // namespace tavix
