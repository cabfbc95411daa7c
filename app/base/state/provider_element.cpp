/*
 * Runs the life of one holder: it is built on mounting, marked dirty when a dependency changes,
 * rebuilt at once if somebody listens or otherwise on the next read, and disposed in the end. Each
 * rebuild goes through beginBuild(), which ends the previous computation and raises the
 * generation, so late results of older ones can be told apart. Changes travel through notify() to
 * dependents first and then to listeners.
 */
#include "base/state/provider_element.h"

#include <stdexcept>

#include "base/state/provider_container.h"

namespace tavix {

ProviderElementBase::ProviderElementBase(ProviderContainer& container, const ProviderBase& identity)
    : m_container(container), m_identity(identity) {}

ProviderElementBase::~ProviderElementBase() = default;

void ProviderElementBase::mount() {
    m_building = true;
    build();
    m_building = false;
    // Starts the countdown right away for a lingering holder that is read but never listened to.
    updateLinger();
}

void ProviderElementBase::invalidate() {
    if (m_disposed)
        return;
    m_dirty = true;
    if (hasListeners())
        ensureFresh();
}

void ProviderElementBase::ensureFresh() {
    if (m_disposed || !m_dirty)
        return;
    if (m_building)
        return;  // the running build picks the change up below
    m_building = true;
    while (m_dirty && !m_disposed) {
        // Cleared before build(), so a change that arrives during it sets the flag again and
        // causes another round.
        m_dirty = false;
        build();
    }
    m_building = false;
}

void ProviderElementBase::dependencyChanged() {
    if (m_disposed)
        return;
    m_dirty = true;
    // Nobody looks at a holder without listeners: recompute when it is read.
    if (hasListeners())
        ensureFresh();
}

quint64 ProviderElementBase::addListener(std::function<void()> onChange) {
    const quint64 id = m_nextListenerId++;
    m_listeners.emplace(id, std::move(onChange));
    updateLinger();
    return id;
}

void ProviderElementBase::removeListener(quint64 id) {
    if (m_listeners.erase(id) > 0)
        updateLinger();
}

void ProviderElementBase::addDependent(ProviderElementBase& dependent, WatchKind kind) {
    auto [it, inserted] = m_dependents.emplace(&dependent, kind);
    // The wider kind wins whatever the order: Restart then State becomes State, and State then
    // Restart stays State.
    if (!inserted && kind == WatchKind::State)
        it->second = WatchKind::State;
    updateLinger();
}

void ProviderElementBase::removeDependent(ProviderElementBase& dependent) {
    if (m_dependents.erase(&dependent) > 0)
        updateLinger();
}

std::shared_ptr<BuildState> ProviderElementBase::beginBuild() {
    endBuild();
    // A lingering dependency left without listeners here starts its countdown; watching it again
    // cancels that through addDependent().
    clearDependencies();
    auto build = std::make_shared<BuildState>();
    build->element = weak_from_this();
    build->generation = ++m_generation;
    m_build = build;
    return build;
}

void ProviderElementBase::endBuild() {
    if (!m_build)
        return;
    // Moved out first, so a disposer that gets back here finds no build to end.
    auto previous = std::move(m_build);
    previous->cancel.cancel();
    auto disposers = std::move(previous->disposers);
    for (auto& disposer : disposers)
        disposer();
}

void ProviderElementBase::clearDependencies() {
    auto dependencies = std::move(m_dependencies);
    m_dependencies.clear();
    for (auto& [dependency, kind] : dependencies)
        dependency->removeDependent(*this);
}

void ProviderElementBase::notifyStateChanged() {
    notify(false);
}

void ProviderElementBase::notifyRestarted() {
    notify(true);
}

void ProviderElementBase::notify(bool restartedOnly) {
    const WatchKind wanted = restartedOnly ? WatchKind::Restart : WatchKind::State;
    // Dependents and listeners may come and go while they are told.
    std::vector<ProviderElementBase*> dependents;
    for (const auto& [dependent, kind] : m_dependents) {
        if (kind == wanted)
            dependents.push_back(dependent);
    }
    for (auto* dependent : dependents) {
        // An earlier dependent's recompute may have removed this one, so its pointer is used only
        // while the edge exists.
        if (m_dependents.count(dependent))
            dependent->dependencyChanged();
    }
    if (restartedOnly)
        return;
    std::vector<quint64> ids;
    for (const auto& entry : m_listeners)
        ids.push_back(entry.first);
    for (quint64 id : ids) {
        auto it = m_listeners.find(id);
        if (it == m_listeners.end())
            continue;
        auto callback = it->second;  // the callback may remove itself
        callback();
    }
}

void ProviderElementBase::updateLinger() {
    if (m_disposed || m_container.m_destroying || m_identity.lifetime() != Lifetime::Linger)
        return;
    if (hasListeners()) {
        m_lingerTimer.cancel();
        return;
    }
    // A running countdown is left alone, and reads don't extend it: with 120 s, a holder read at
    // 100 s still goes at 120 s if nobody listens.
    if (m_lingerTimer.isActive())
        return;
    m_lingerTimer = m_container.clock().singleShot(kLingerTime, [this] { m_container.remove(*this); });
}

void ProviderElementBase::dispose() {
    if (m_disposed)
        return;
    // Set before the rest, so a disposer that invalidates or disposes this holder again has no
    // effect.
    m_disposed = true;
    m_lingerTimer.cancel();
    endBuild();
    clearDependencies();
    m_listeners.clear();
    onDisposed();
}

}  // namespace tavix
