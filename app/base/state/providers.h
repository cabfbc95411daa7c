/*
 * Pairs each kind of definition with an Element that holds its live state. A definition stores the
 * function to run; createElement() copies it into a new Element, whose build() calls it with a Ref
 * tied to that computation. Reads bring the element up to date first and then return its state.
 * The synchronous kinds finish within build() and announce a new value to both watch kinds
 * together. Provider starts a coroutine there instead: it announces the restart at once and the
 * result later, through settle().
 */
#pragma once

// The state container: holders of values (synchronous and asynchronous),
// mutable state, notifier objects and families of holders. Include this file
// to define or use holders.

#include <QMetaType>
#include <QVariant>
#include <concepts>
#include <coroutine>
#include <map>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/state/async_value.h"
#include "base/state/provider_container.h"
#include "base/state/provider_element.h"
#include "base/state/ref.h"
#include "base/state/state_notifier.h"

namespace tavix {

// Redacted one-line text of an error, as shown in error states.
QString describeError(std::exception_ptr error);

namespace detail {
// Types not declared to Qt's meta-type system give an invalid QVariant, so QML sees no value for
// them while C++ readers still get it.
template <typename T>
QVariant variantOf(const T& value) {
    if constexpr (std::is_same_v<T, QVariant>) {
        return value;
    } else if constexpr (QMetaTypeId2<T>::Defined) {
        return QVariant::fromValue(value);
    } else {
        return {};
    }
}

// Types without == count as different each time, so every recompute or set of such a value wakes
// the dependents.
template <typename T>
bool sameValue(const T& a, const T& b) {
    if constexpr (std::equality_comparable<T>) {
        return a == b;
    } else {
        return false;
    }
}
}  // namespace detail

// A value computed synchronously from other holders (services, derived
// values). Recomputed when a watched holder changes; dependents are told only
// when the value differs.
template <typename T>
class ValueProvider : public ProviderBase {
public:
    using ValueType = T;
    using WatchResult = T;
    using Compute = std::function<T(Ref&)>;
    class Element;

    ValueProvider(QString name, Compute compute, Lifetime lifetime = Lifetime::KeepAlive)
        : ProviderBase(std::move(name), lifetime), m_compute(std::move(compute)) {}

    std::shared_ptr<ProviderElementBase> createElement(ProviderContainer& container,
                                                       const ProviderBase& identity) const override {
        return std::make_shared<Element>(container, identity, m_compute);
    }

    ProviderOverride overrideWith(Compute compute) const {
        return {this, std::make_shared<ValueProvider>(name(), std::move(compute), lifetime())};
    }
    ProviderOverride overrideWithValue(T value) const {
        return overrideWith([value](Ref&) { return value; });
    }

private:
    Compute m_compute;
};

template <typename T>
class ValueProvider<T>::Element : public ProviderElementBase {
public:
    Element(ProviderContainer& container, const ProviderBase& identity, Compute compute)
        : ProviderElementBase(container, identity), m_compute(std::move(compute)) {}

    // A failed computation is remembered, and each read rethrows its error until a rebuild
    // succeeds. Without an error m_value is set, as build() stores one or the other.
    T current() {
        ensureFresh();
        if (m_error)
            std::rethrow_exception(m_error);
        return *m_value;
    }

    AsyncStatus statusForView() const override { return m_error ? AsyncStatus::Error : AsyncStatus::Data; }
    QVariant valueForView() const override { return m_value ? detail::variantOf(*m_value) : QVariant(); }
    QString errorForView() const override { return m_error ? describeError(m_error) : QString(); }

protected:
    void build() override {
        auto build = beginBuild();
        Ref ref(build, container());
        std::optional<T> value;
        std::exception_ptr error;
        try {
            // The scope must close before the notifications below, since a listener may read this
            // holder and element() would report an open scope as a cycle.
            ComputeScope scope(*this);
            value.emplace(m_compute(ref));
        } catch (...) {
            error = std::current_exception();
        }
        // Deriving 5 first from 2 + 3 and then from 1 + 4 wakes nobody. Errors are not compared,
        // so a failure is announced each time, and so is the recovery from one.
        if (!error && !m_error && m_value && detail::sameValue(*m_value, *value))
            return;
        m_value = std::move(value);
        m_error = error;
        notifyRestarted();
        notifyStateChanged();
    }

private:
    Compute m_compute;
    std::optional<T> m_value;
    std::exception_ptr m_error;
};

// Mutable state with an initial value. set() replaces it; a change of a
// holder the initial value watched resets it.
template <typename T>
class StateProvider : public ProviderBase {
public:
    using ValueType = T;
    using WatchResult = T;
    using Compute = std::function<T(Ref&)>;
    class Element;

    StateProvider(QString name, Compute initial, Lifetime lifetime = Lifetime::KeepAlive)
        : ProviderBase(std::move(name), lifetime), m_initial(std::move(initial)) {}

    std::shared_ptr<ProviderElementBase> createElement(ProviderContainer& container,
                                                       const ProviderBase& identity) const override {
        return std::make_shared<Element>(container, identity, m_initial);
    }

    ProviderOverride overrideWithValue(T value) const {
        return {this, std::make_shared<StateProvider>(
                          name(), [value](Ref&) { return value; }, lifetime())};
    }

private:
    Compute m_initial;
};

template <typename T>
class StateProvider<T>::Element : public ProviderElementBase {
public:
    Element(ProviderContainer& container, const ProviderBase& identity, Compute initial)
        : ProviderElementBase(container, identity), m_initial(std::move(initial)) {}

    T current() {
        ensureFresh();
        return *m_value;
    }
    void setValue(T value) {
        // A pending rebuild must run first; left for later, it would reset the value being set
        // here on the next read.
        ensureFresh();
        if (m_value && detail::sameValue(*m_value, value))
            return;
        m_value = std::move(value);
        notifyRestarted();
        notifyStateChanged();
    }

    AsyncStatus statusForView() const override { return AsyncStatus::Data; }
    QVariant valueForView() const override { return m_value ? detail::variantOf(*m_value) : QVariant(); }
    QString errorForView() const override { return {}; }

protected:
    void build() override {
        auto build = beginBuild();
        Ref ref(build, container());
        T value = [&] {
            ComputeScope scope(*this);
            return m_initial(ref);
        }();
        // The current value may come from setValue(): with an initial value of 1 and 5 set since,
        // a rebuild that yields 1 goes back to 1 and notifies. The comparison has to come before
        // value is moved from.
        const bool changed = !m_value || !detail::sameValue(*m_value, value);
        m_value = std::move(value);
        if (changed) {
            notifyRestarted();
            notifyStateChanged();
        }
    }

private:
    Compute m_initial;
    std::optional<T> m_value;
};

// A notifier object (a StateNotifier subclass) made by `create`; watching it
// yields its state, notifier() the object itself.
template <typename N>
class NotifierProvider : public ProviderBase {
public:
    using NotifierType = N;
    using ValueType = typename N::State;
    using WatchResult = typename N::State;
    using Compute = std::function<std::unique_ptr<N>(Ref&)>;
    class Element;

    NotifierProvider(QString name, Compute create, Lifetime lifetime = Lifetime::KeepAlive)
        : ProviderBase(std::move(name), lifetime), m_create(std::move(create)) {}

    std::shared_ptr<ProviderElementBase> createElement(ProviderContainer& container,
                                                       const ProviderBase& identity) const override {
        return std::make_shared<Element>(container, identity, m_create);
    }

    ProviderOverride overrideWith(Compute create) const {
        return {this, std::make_shared<NotifierProvider>(name(), std::move(create), lifetime())};
    }

private:
    Compute m_create;
};

template <typename N>
class NotifierProvider<N>::Element : public ProviderElementBase {
public:
    Element(ProviderContainer& container, const ProviderBase& identity, Compute create)
        : ProviderElementBase(container, identity), m_create(std::move(create)) {}
    ~Element() override { retire(); }

    WatchResult current() {
        ensureFresh();
        return m_notifier->state();
    }
    // The reference holds until the next rebuild, which replaces the object, so fetch it again
    // rather than storing it.
    N& notifier() {
        ensureFresh();
        return *m_notifier;
    }

    AsyncStatus statusForView() const override { return AsyncStatus::Data; }
    QVariant valueForView() const override {
        return m_notifier ? detail::variantOf(m_notifier->state()) : QVariant();
    }
    QString errorForView() const override { return {}; }

protected:
    void build() override {
        auto build = beginBuild();
        Ref ref(build, container());
        std::unique_ptr<N> created = [&] {
            ComputeScope scope(*this);
            return m_create(ref);
        }();
        const bool hadOne = m_notifier != nullptr;
        retire();
        m_notifier = std::move(created);
        // The notifier is both sender and context, so retire() can cut this link without touching
        // connections made to other receivers.
        QObject::connect(m_notifier.get(), &NotifierBase::changed, m_notifier.get(), [this] {
            notifyRestarted();
            notifyStateChanged();
        });
        // The first build has no earlier state to replace. Later ones notify without comparing
        // states, since the object itself is new.
        if (hadOne) {
            notifyRestarted();
            notifyStateChanged();
        }
    }
    void onDisposed() override { retire(); }

private:
    // A notifier may be replaced from inside its own signal: delete it later.
    void retire() {
        if (!m_notifier)
            return;
        // The old object can still emit until it is deleted; cutting the link keeps it from waking
        // this holder's dependents or calling into a freed element.
        QObject::disconnect(m_notifier.get(), nullptr, m_notifier.get(), nullptr);
        m_notifier.release()->deleteLater();
    }

    Compute m_create;
    std::unique_ptr<N> m_notifier;
};

// A value computed by a coroutine. Its state is an AsyncValue; a recompute
// keeps the previous value while it runs, and only the newest computation
// publishes its result.
template <typename T>
class Provider : public ProviderBase {
public:
    using ValueType = T;
    using WatchResult = AsyncValue<T>;
    using Compute = std::function<QCoro::Task<T>(Ref&)>;
    class Element;

    // Asynchronous results linger by default, unlike the KeepAlive kinds above: they go after 120
    // s without listeners and are computed again on the next use.
    Provider(QString name, Compute compute, Lifetime lifetime = Lifetime::Linger)
        : ProviderBase(std::move(name), lifetime), m_compute(std::move(compute)) {}

    std::shared_ptr<ProviderElementBase> createElement(ProviderContainer& container,
                                                       const ProviderBase& identity) const override {
        return std::make_shared<Element>(container, identity, m_compute);
    }

    ProviderOverride overrideWith(Compute compute) const {
        return {this, std::make_shared<Provider>(name(), std::move(compute), lifetime())};
    }
    ProviderOverride overrideWithValue(T value) const {
        return overrideWith([value](Ref&) -> QCoro::Task<T> { co_return value; });
    }

private:
    Compute m_compute;
};

template <typename T>
class Provider<T>::Element : public ProviderElementBase {
public:
    Element(ProviderContainer& container, const ProviderBase& identity, Compute compute)
        : ProviderElementBase(container, identity), m_compute(std::move(compute)) {}

    AsyncValue<T> current() {
        ensureFresh();
        return m_state;
    }

    // During a reload this waits for the new result, where current() would return at once with the
    // previous value in a loading state.
    QCoro::Task<T> future() {
        // Keeps the holder alive while waiting; disposal wakes the waiter.
        auto keep = shared_from_this();
        ensureFresh();
        // Checked again after each wake-up: listeners and earlier waiters run first and may have
        // started another computation by then.
        while (!isDisposed() && m_state.isLoading()) {
            SettleAwaiter settled{this};
            co_await settled;
        }
        if (isDisposed())
            throw CancelledError();
        if (m_state.hasError())
            std::rethrow_exception(m_state.error());
        co_return m_state.value();
    }

    AsyncStatus statusForView() const override { return m_state.status(); }
    QVariant valueForView() const override {
        return m_state.hasValue() ? detail::variantOf(m_state.value()) : QVariant();
    }
    QString errorForView() const override { return m_state.errorText(); }
    bool isReloadingForView() const override { return m_state.isReloading(); }

protected:
    void build() override {
        auto build = beginBuild();
        // Loading is set before anybody is told, so a dependent that restarts and awaits future()
        // waits for this computation instead of taking the old value.
        m_state = m_state.toLoading();
        notifyRestarted();
        notifyStateChanged();
        // Opened after the notifications, whose receivers may read this holder. It covers the
        // coroutine at most up to its first suspension, when run() returns here.
        ComputeScope scope(*this);
        run(std::static_pointer_cast<Element>(shared_from_this()), build, m_compute);
    }
    // A waiter in future() holds the element, so it must be resumed here; it then sees
    // isDisposed() and throws CancelledError.
    void onDisposed() override { wakeWaiters(); }

private:
    struct SettleAwaiter {
        Element* element;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiter) { element->m_waiters.push_back(waiter); }
        void await_resume() const noexcept {}
    };

    // Runs one computation and publishes its outcome if that is still wanted. The weak pointer
    // lets the holder go away while work is under way. compute is a copy because a coroutine
    // lambda reads its captures from the function object, which has to outlive every suspension.
    static QCoro::Task<void> run(std::weak_ptr<Element> weak, std::shared_ptr<BuildState> build,
                                 Compute compute) {
        std::optional<T> value;
        std::exception_ptr error;
        try {
            Ref ref(build, weak.lock()->container());
            // Named, not a temporary: g++ 12 may destroy temporaries of a
            // co_await expression twice.
            auto computation = compute(ref);
            value.emplace(co_await computation);
        } catch (...) {
            error = std::current_exception();
        }
        // Held until the end, so a listener that drops the holder during settle() can't free it
        // midway.
        auto self = weak.lock();
        if (!self)
            co_return;
        // A computation that finished without suspending is still inside
        // build(); its result is no cycle.
        self->leaveCompute();
        // If build 1 is still running when an invalidation starts build 2, its generation 1 no
        // longer matches 2 and its result is dropped; waiters stay on for build 2.
        if (!self->isCurrent(*build))
            co_return;
        self->settle(std::move(value), error);
    }

    // A failure keeps the last value next to the error, while a success starts a new state without
    // the old error. Views get the redacted text, but future() rethrows the original exception.
    // Without an error, value must be set.
    void settle(std::optional<T> value, std::exception_ptr error) {
        m_state =
            error ? m_state.toError(error, describeError(error)) : AsyncValue<T>::data(std::move(*value));
        notifyStateChanged();
        wakeWaiters();
    }

    void wakeWaiters() {
        // A resumed waiter may wait again at once and add itself to m_waiters; looping over the
        // moved list keeps that from disturbing the iteration.
        auto waiters = std::move(m_waiters);
        m_waiters.clear();
        for (auto waiter : waiters)
            waiter.resume();
    }

    Compute m_compute;
    AsyncValue<T> m_state;
    std::vector<std::coroutine_handle<>> m_waiters;
};

// One holder per key. `compute` takes the key as its second argument; every
// member shares the family's name and lifetime. Members are made on first
// use and kept by the family (definitions are small; their state lives in
// containers and lingers like any holder).
template <typename Key, typename P>
class Family {
public:
    using MemberCompute = std::function<typename P::Compute::result_type(Ref&, const Key&)>;

    Family(QString name, MemberCompute compute, Lifetime lifetime = Lifetime::Linger)
        : m_name(std::move(name)), m_compute(std::move(compute)), m_lifetime(lifetime) {}
    Family(const Family&) = delete;
    Family& operator=(const Family&) = delete;

    // A member's address identifies its holder, so each key must keep one object; the unique_ptr
    // holds it in place as the map grows.
    const P& operator()(const Key& key) const {
        auto it = m_members.find(key);
        if (it == m_members.end()) {
            auto compute = m_compute;
            // key is captured by copy and compute gets a reference to that copy, which lives as
            // long as the function object that a running computation holds.
            typename P::Compute bound = [compute, key](Ref& ref) { return compute(ref, key); };
            it = m_members.emplace(key, std::make_unique<P>(m_name, std::move(bound), m_lifetime)).first;
        }
        return *it->second;
    }

    // Invalidates every member that lives in `container`.
    void invalidateAll(ProviderContainer& container) const {
        // Members without a holder in the container are skipped. A listened one recomputes right
        // here and may add members, which std::map allows during iteration.
        for (const auto& [key, member] : m_members)
            container.invalidate(*member);
    }

private:
    QString m_name;
    MemberCompute m_compute;
    Lifetime m_lifetime;
    mutable std::map<Key, std::unique_ptr<P>> m_members;
};

}  // namespace tavix
