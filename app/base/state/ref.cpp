/*
 * Connects a running computation to the holders it uses. Watching and reading both pass through
 * self() first, which throws CancelledError once the holder is gone, and only then ask the
 * container for the target. A superseded computation whose holder still lives gets its target too,
 * but records no dependency.
 */
#include "base/state/ref.h"

#include <stdexcept>

#include "base/state/provider_container.h"

namespace tavix {

std::shared_ptr<ProviderElementBase> Ref::self() const {
    auto element = m_build->element.lock();
    // A disposed holder's container may be gone: stop the computation before
    // touching it.
    if (!element || element->isDisposed())
        throw CancelledError();
    return element;
}

bool Ref::isCurrent() const {
    auto element = m_build->element.lock();
    return element && element->isCurrent(*m_build);
}

ProviderElementBase& Ref::reach(const ProviderBase& provider) {
    self();
    return m_container->element(provider);
}

ProviderElementBase& Ref::dependOn(const ProviderBase& provider, WatchKind kind) {
    auto me = self();
    auto& target = m_container->element(provider);
    if (&target == me.get())
        throw std::logic_error("a holder cannot watch itself");
    if (me->isCurrent(*m_build)) {
        // emplace leaves an existing entry alone, so a repeated watch can only raise Restart to
        // State: State followed by Restart stays State.
        auto [it, inserted] = me->m_dependencies.emplace(&target, kind);
        if (!inserted && kind == WatchKind::State)
            it->second = WatchKind::State;
        target.addDependent(*me, kind);
    }
    return target;
}

void Ref::onDispose(std::function<void()> callback) {
    if (!isCurrent()) {
        // Too late to queue: running the callback now still releases what a superseded computation
        // acquired.
        callback();
        return;
    }
    m_build->disposers.push_back(std::move(callback));
}

void Ref::invalidateSelf() {
    if (auto element = m_build->element.lock(); element && element->isCurrent(*m_build))
        element->invalidate();
}

Clock& Ref::clock() const {
    return const_cast<Ref*>(this)->self()->container().clock();
}

}  // namespace tavix
