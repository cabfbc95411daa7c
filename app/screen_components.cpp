/*
 * Turns the name of a registered screen into a QML component by compiling a tiny document that
 * instantiates the type of that name. Components that load are kept by name and handed out again;
 * a failure is logged and not remembered, so the next request tries anew.
 */
#include "screen_components.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>

#include "screen_registry.h"

namespace tavix {

ScreenComponents::ScreenComponents(QQmlEngine* engine, QObject* parent) : QObject(parent), m_engine(engine) {}

ScreenComponents* ScreenComponents::create(QQmlEngine* engine, QJSEngine*) {
    return new ScreenComponents(engine);
}

QQmlComponent* ScreenComponents::component(const QString& screen) {
    static const QRegularExpression typeName(QStringLiteral("^[A-Z][A-Za-z0-9]*$"));
    // The name is pasted into QML source, so it must be a bare type name: "HomeScreen" passes,
    // "homeScreen" does not.
    if (!ScreenRegistry::contains(screen) || !typeName.match(screen).hasMatch())
        return nullptr;
    // A QPointer reads as null once its component is destroyed, so such an entry is rebuilt and
    // overwritten below.
    if (QQmlComponent* known = m_components.value(screen))
        return known;
    auto* made = new QQmlComponent(m_engine, this);
    made->setData(QStringLiteral("import Tavix\n%1 {}\n").arg(screen).toUtf8(), QUrl());
    if (made->isError()) {
        qWarning().noquote() << "screen" << screen << "does not load:" << made->errorString();
        delete made;
        return nullptr;
    }
    m_components.insert(screen, made);
    return made;
}

}  // namespace tavix
