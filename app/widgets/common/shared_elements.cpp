/*
 * Puts item-typed calls in front of a registry of plain objects: entries go in as items through
 * add(), so lookups cast results back without a check, and the registry's change signal is passed
 * on as this object's own.
 */
#include "shared_elements.h"

namespace tavix {

namespace {

SharedElementRegistry::Filter insideOf(QQuickItem* scope) {
    return [scope](QObject* object) {
        // Every registration comes through add(), so each object is an item.
        auto* item = static_cast<QQuickItem*>(object);
        return item == scope || scope->isAncestorOf(item);
    };
}

}  // namespace

SharedElements::SharedElements(QObject* parent) : QObject(parent) {
    connect(&m_registry, &SharedElementRegistry::changed, this, &SharedElements::changed);
}

void SharedElements::add(const QString& tag, QQuickItem* item) {
    m_registry.add(tag, item);
}

void SharedElements::remove(const QString& tag, QQuickItem* item) {
    m_registry.remove(tag, item);
}

QQuickItem* SharedElements::lookup(const QString& tag) const {
    return static_cast<QQuickItem*>(m_registry.lookup(tag));
}

QQuickItem* SharedElements::lookupWithin(const QString& tag, QQuickItem* scope) const {
    // A null scope has to stop here, since the filter calls isAncestorOf() on the scope for
    // objects other than the scope itself.
    if (scope == nullptr)
        return nullptr;
    return static_cast<QQuickItem*>(m_registry.lookup(tag, insideOf(scope)));
}

QStringList SharedElements::tagsWithin(QQuickItem* scope) const {
    if (scope == nullptr)
        return {};
    return m_registry.tags(insideOf(scope));
}

}  // namespace tavix
