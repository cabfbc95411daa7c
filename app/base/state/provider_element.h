#pragma once

#include <QString>
#include <QVariant>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "base/async/cancel_token.h"
#include "base/state/async_value.h"
#include "base/time/clock.h"

namespace tavix {

class ProviderContainer;
class ProviderElementBase;

// How long a holder lives.
enum class Lifetime {
    // For the whole run of its container (process-wide services and state).
    KeepAlive,
    // Session caches: disposed once nobody has listened for kLingerTime.
    Linger,
};

inline constexpr std::chrono::seconds kLingerTime{120};

// How a dependent depends on a holder.
enum class WatchKind {
    // Every state change recomputes the dependent.
    State,
    // Only a new computation of the holder does: the dependent awaits its
    // result, so loading and data need not wake it again.
    Restart,
};

// The definition of a state holder. Definitions are long-lived objects
// (usually globals); their address identifies the holder in a container.
class ProviderBase {
public:
    ProviderBase(QString name, Lifetime lifetime) : m_name(std::move(name)), m_lifetime(lifetime) {}
    virtual ~ProviderBase() = default;
    ProviderBase(const ProviderBase&) = delete;
    ProviderBase& operator=(const ProviderBase&) = delete;

    const QString& name() const { return m_name; }
    Lifetime lifetime() const { return m_lifetime; }

    // Makes the live holder. `identity` is the definition the holder stands
    // for, which differs from this one when this is a test override.
    virtual std::shared_ptr<ProviderElementBase> createElement(ProviderContainer& container,
                                                               const ProviderBase& identity) const = 0;

private:
    QString m_name;
    Lifetime m_lifetime;
};

// What one computation of a holder knows about itself.
struct BuildState {
    std::weak_ptr<ProviderElementBase> element;
    quint64 generation = 0;
    CancelToken cancel;
    std::vector<std::function<void()>> disposers;
};

// A live holder in a container: its dependency edges, listeners, lifetime.
class ProviderElementBase : public std::enable_shared_from_this<ProviderElementBase> {
public:
    ProviderElementBase(ProviderContainer& container, const ProviderBase& identity);
    virtual ~ProviderElementBase();

    const ProviderBase& provider() const { return m_identity; }
    ProviderContainer& container() const { return m_container; }
    bool isDisposed() const { return m_disposed; }
    bool hasListeners() const { return !m_listeners.empty() || !m_dependents.empty(); }
    int dependentCount() const { return static_cast<int>(m_dependents.size()); }

    // Recomputes now when somebody listens, else at the next read.
    void invalidate();
    // Recomputes when a dependency changed since the last computation.
    void ensureFresh();

    quint64 addListener(std::function<void()> onChange);
    void removeListener(quint64 id);

    // Type-erased view of the state, for the QML adaptor.
    virtual AsyncStatus statusForView() const = 0;
    virtual QVariant valueForView() const = 0;
    virtual QString errorForView() const = 0;
    virtual bool isReloadingForView() const { return false; }

    // Records that `dependent` watches this holder.
    void addDependent(ProviderElementBase& dependent, WatchKind kind);
    void removeDependent(ProviderElementBase& dependent);

    // Ends the holder: cancels its computation and runs its disposers.
    void dispose();

protected:
    // Computes the state; called on first use and on every recompute.
    virtual void build() = 0;
    // Starts a computation: ends the previous one (cancel, disposers, edges).
    std::shared_ptr<BuildState> beginBuild();
    bool isCurrent(const BuildState& build) const { return !m_disposed && build.generation == m_generation; }

    // Wakes listeners and dependents after the state changed.
    void notifyStateChanged();
    // Wakes dependents that await the result of a new computation.
    void notifyRestarted();

    virtual void onDisposed() {}

    void leaveCompute() { m_inCompute = false; }

    // Marks the span in which user code computes the state: reaching this
    // holder again from inside it is a dependency cycle.
    class ComputeScope {
    public:
        explicit ComputeScope(ProviderElementBase& element) : m_element(element) {
            m_element.m_inCompute = true;
        }
        ~ComputeScope() { m_element.m_inCompute = false; }
        ComputeScope(const ComputeScope&) = delete;
        ComputeScope& operator=(const ComputeScope&) = delete;

    private:
        ProviderElementBase& m_element;
    };

private:
    friend class ProviderContainer;
    friend class Ref;

    void mount();
    void dependencyChanged();
    void clearDependencies();
    void endBuild();
    void updateLinger();
    void notify(bool restartedOnly);

    ProviderContainer& m_container;
    const ProviderBase& m_identity;
    std::map<ProviderElementBase*, WatchKind> m_dependencies;
    std::map<ProviderElementBase*, WatchKind> m_dependents;
    std::map<quint64, std::function<void()>> m_listeners;
    quint64 m_nextListenerId = 1;
    std::shared_ptr<BuildState> m_build;
    quint64 m_generation = 0;
    bool m_dirty = false;
    bool m_building = false;
    bool m_inCompute = false;
    bool m_disposed = false;
    TimerHandle m_lingerTimer;
};

}  // namespace tavix
