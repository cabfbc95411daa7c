#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QQuickItem>
#include <QStringList>

#include "core/widgets/shared_element_registry.h"

namespace tavix {

// The shared-element tags of the items on screen, for QML: SharedElement
// registers its target here while the target is shown, and the page stack's
// transition overlay looks tags up within the page that leaves and the page
// that arrives.
class SharedElements : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int count READ count NOTIFY changed)
public:
    explicit SharedElements(QObject* parent = nullptr);

    Q_INVOKABLE void add(const QString& tag, QQuickItem* item);
    Q_INVOKABLE void remove(const QString& tag, QQuickItem* item);
    // The most recently registered item of `tag`, or null.
    Q_INVOKABLE QQuickItem* lookup(const QString& tag) const;
    // The most recently registered item of `tag` that is `scope` or lies
    // inside it, or null.
    Q_INVOKABLE QQuickItem* lookupWithin(const QString& tag, QQuickItem* scope) const;
    // The tags with an item inside `scope`, most recent first.
    Q_INVOKABLE QStringList tagsWithin(QQuickItem* scope) const;

    int count() const { return m_registry.size(); }

Q_SIGNALS:
    void changed();

private:
    SharedElementRegistry m_registry;
};

}  // namespace tavix
