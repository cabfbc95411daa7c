#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include <qcoro/qcorotask.h>

#include "base/state/provider_element.h"
#include "base/time/clock.h"

namespace tavix {

// Replaces a holder's definition in one container (tests build containers
// whose service holders answer with fakes).
struct ProviderOverride {
    const ProviderBase* target = nullptr;
    std::shared_ptr<const ProviderBase> replacement;
};

// A listener's registration with a holder. Dropping it stops the listening;
// a lingering holder then lives on for kLingerTime.
class ProviderSubscription {
public:
    ProviderSubscription() = default;
    ProviderSubscription(std::weak_ptr<ProviderElementBase> element, quint64 id)
        : m_element(std::move(element)), m_id(id) {}
    ProviderSubscription(ProviderSubscription&& other) noexcept;
    ProviderSubscription& operator=(ProviderSubscription&& other) noexcept;
    ProviderSubscription(const ProviderSubscription&) = delete;
    ProviderSubscription& operator=(const ProviderSubscription&) = delete;
    ~ProviderSubscription() { close(); }

    void close();
    bool isActive() const { return !m_element.expired() && m_id != 0; }
    // The holder, or null after it was disposed.
    std::shared_ptr<ProviderElementBase> element() const { return m_element.lock(); }

private:
    std::weak_ptr<ProviderElementBase> m_element;
    quint64 m_id = 0;
};

// The root scope of all state holders: it creates each holder on first use,
// keeps the dependency graph, and owns the clock that times lingering.
class ProviderContainer {
public:
    explicit ProviderContainer(std::shared_ptr<Clock> clock = systemClock(),
                               std::vector<ProviderOverride> overrides = {});
    ~ProviderContainer();
    ProviderContainer(const ProviderContainer&) = delete;
    ProviderContainer& operator=(const ProviderContainer&) = delete;

    Clock& clock() const { return *m_clock; }
    std::shared_ptr<Clock> sharedClock() const { return m_clock; }

    // Expires as the container starts going away. Work that waits on
    // something outside it (a request, a worker thread) and may be resumed
    // after it is gone checks this before touching the container again.
    std::weak_ptr<const void> lifetime() const { return m_lifetime; }

    // Current value (synchronous holders) or AsyncValue (asynchronous ones).
    template <typename P>
    typename P::WatchResult read(const P& provider) {
        return static_cast<typename P::Element&>(element(provider)).current();
    }
    // The value of an asynchronous holder once computed; throws its error.
    template <typename P>
    QCoro::Task<typename P::ValueType> future(const P& provider) {
        return static_cast<typename P::Element&>(element(provider)).future();
    }
    // The object of a notifier holder.
    template <typename P>
    typename P::NotifierType& notifier(const P& provider) {
        return static_cast<typename P::Element&>(element(provider)).notifier();
    }
    // Sets the value of a state holder.
    template <typename P>
    void set(const P& provider, typename P::ValueType value) {
        static_cast<typename P::Element&>(element(provider)).setValue(std::move(value));
    }

    // Calls `onChange` after every change of the holder's state.
    [[nodiscard]] ProviderSubscription listen(const ProviderBase& provider, std::function<void()> onChange);

    // Recomputes the holder if it exists (now when listened, else on next read).
    void invalidate(const ProviderBase& provider);
    bool exists(const ProviderBase& provider) const;
    // The live holder, created on first use.
    ProviderElementBase& element(const ProviderBase& provider);

private:
    friend class ProviderElementBase;
    void remove(ProviderElementBase& element);

    std::shared_ptr<Clock> m_clock;
    std::unordered_map<const ProviderBase*, std::shared_ptr<const ProviderBase>> m_overrides;
    std::unordered_map<const ProviderBase*, std::shared_ptr<ProviderElementBase>> m_elements;
    bool m_destroying = false;
    std::shared_ptr<const void> m_lifetime = std::make_shared<const bool>(true);
};

// Throws CancelledError once the container behind `lifetime` is gone.
void throwIfGone(const std::weak_ptr<const void>& lifetime);

}  // namespace tavix
