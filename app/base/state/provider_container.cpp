/*
 * Creates holders on first use, hands out the live ones and tears them down. Reads, futures and
 * subscriptions go through element(), which finds or builds the holder and brings it up to date;
 * remove() drops one when its linger timer fires. Definitions are told apart by address, so the
 * same object must be passed each time to reach the same holder.
 */
#include "base/state/provider_container.h"

#include <stdexcept>

namespace tavix {

ProviderSubscription::ProviderSubscription(ProviderSubscription&& other) noexcept
    : m_element(std::move(other.m_element)), m_id(other.m_id) {
    other.m_id = 0;
}

ProviderSubscription& ProviderSubscription::operator=(ProviderSubscription&& other) noexcept {
    if (this != &other) {
        close();
        m_element = std::move(other.m_element);
        m_id = other.m_id;
        other.m_id = 0;
    }
    return *this;
}

void ProviderSubscription::close() {
    if (auto element = m_element.lock(); element && m_id != 0)
        element->removeListener(m_id);
    m_element.reset();
    m_id = 0;
}

ProviderContainer::ProviderContainer(std::shared_ptr<Clock> clock, std::vector<ProviderOverride> overrides)
    : m_clock(std::move(clock)) {
    for (auto& override : overrides)
        m_overrides[override.target] = std::move(override.replacement);
}

ProviderContainer::~ProviderContainer() {
    // Set first: from here on element() throws CancelledError and updateLinger() starts no timers,
    // so disposal can't bring holders back.
    m_destroying = true;
    m_lifetime.reset();
    // Dispose everything before freeing anything: disposal walks the edges.
    auto elements = m_elements;
    for (auto& [provider, element] : elements)
        element->dispose();
    m_elements.clear();
}

void throwIfGone(const std::weak_ptr<const void>& lifetime) {
    if (lifetime.expired())
        throw CancelledError();
}

ProviderSubscription ProviderContainer::listen(const ProviderBase& provider, std::function<void()> onChange) {
    auto& target = element(provider);
    const quint64 id = target.addListener(std::move(onChange));
    return ProviderSubscription(target.weak_from_this(), id);
}

void ProviderContainer::invalidate(const ProviderBase& provider) {
    if (auto it = m_elements.find(&provider); it != m_elements.end())
        it->second->invalidate();
}

bool ProviderContainer::exists(const ProviderBase& provider) const {
    return m_elements.count(&provider) > 0;
}

ProviderElementBase& ProviderContainer::element(const ProviderBase& provider) {
    if (m_destroying)
        throw CancelledError();
    if (auto it = m_elements.find(&provider); it != m_elements.end()) {
        auto& existing = *it->second;
        // The holder's own computation is still running and has come back to it, say A reads B and
        // B reads A.
        if (existing.m_inCompute) {
            throw std::logic_error("dependency cycle through " + provider.name().toStdString());
        }
        existing.ensureFresh();
        return existing;
    }
    const auto override = m_overrides.find(&provider);
    const ProviderBase& definition = override != m_overrides.end() ? *override->second : provider;
    // The element comes from the replacement but carries the original definition as its identity,
    // so its key and its lifetime are those of the original.
    auto created = definition.createElement(*this, provider);
    auto& result = *created;
    // Stored before mount() runs the first build, so a computation that comes back here finds the
    // element and is reported as a cycle instead of creating a second one.
    m_elements.emplace(&provider, std::move(created));
    result.mount();
    return result;
}

void ProviderContainer::remove(ProviderElementBase& element) {
    auto it = m_elements.find(&element.provider());
    if (it == m_elements.end() || it->second.get() != &element)
        return;
    // Holds the element through dispose(), as the map may have had the last reference.
    auto keep = it->second;
    m_elements.erase(it);
    keep->dispose();
}

}  // namespace tavix
