#pragma once

// An asynchronous holder whose value a notifier object computes and may also
// publish directly: user state that changes at once on a tap (optimistic
// changes) and is loaded again from the backend afterwards.

#include <QPointer>
#include <memory>
#include <vector>

#include "base/state/providers.h"

namespace tavix {

template <typename N>
class AsyncNotifierProvider;

// Base of the notifier objects of AsyncNotifierProvider. build() computes the
// value on first use and again whenever a watched holder changes or the
// holder is invalidated; publish() replaces the value at once. The object
// lives as long as its holder, across every rebuild.
template <typename T>
class AsyncNotifier : public NotifierBase {
public:
    using Value = T;
    using State = AsyncValue<T>;

    const AsyncValue<T>& state() const { return m_state; }
    // The current value, the previous one while loading, none before the first.
    std::optional<T> valueOrNull() const { return m_state.valueOrNull(); }

    // Publishes a value now. A build still running replaces it when it ends.
    void publish(T value) {
        m_state = AsyncValue<T>::data(std::move(value));
        Q_EMIT changed();
    }

protected:
    using NotifierBase::NotifierBase;

    virtual QCoro::Task<T> build(Ref& ref) = 0;

private:
    template <typename>
    friend class AsyncNotifierProvider;

    AsyncValue<T> m_state;
};

template <typename N>
class AsyncNotifierProvider : public ProviderBase {
public:
    using NotifierType = N;
    using ValueType = typename N::Value;
    using WatchResult = AsyncValue<ValueType>;
    // Makes the object once per holder; dependencies belong in build().
    using Compute = std::function<std::unique_ptr<N>(Ref&)>;
    class Element;

    AsyncNotifierProvider(QString name, Compute create, Lifetime lifetime = Lifetime::Linger)
        : ProviderBase(std::move(name), lifetime), m_create(std::move(create)) {}

    std::shared_ptr<ProviderElementBase> createElement(ProviderContainer& container,
                                                       const ProviderBase& identity) const override {
        return std::make_shared<Element>(container, identity, m_create);
    }

    ProviderOverride overrideWith(Compute create) const {
        return {this, std::make_shared<AsyncNotifierProvider>(name(), std::move(create), lifetime())};
    }

private:
    Compute m_create;
};

template <typename N>
class AsyncNotifierProvider<N>::Element : public ProviderElementBase {
public:
    using T = typename N::Value;

    Element(ProviderContainer& container, const ProviderBase& identity, Compute create)
        : ProviderElementBase(container, identity), m_create(std::move(create)) {}
    ~Element() override { retire(); }

    AsyncValue<T> current() {
        ensureFresh();
        return m_notifier->m_state;
    }
    N& notifier() {
        ensureFresh();
        return *m_notifier;
    }

    QCoro::Task<T> future() {
        auto keep = shared_from_this();
        ensureFresh();
        while (!isDisposed() && m_notifier->m_state.isLoading()) {
            SettleAwaiter settled{this};
            co_await settled;
        }
        if (isDisposed())
            throw CancelledError();
        if (m_notifier->m_state.hasError())
            std::rethrow_exception(m_notifier->m_state.error());
        co_return m_notifier->m_state.value();
    }

    AsyncStatus statusForView() const override {
        return m_notifier ? m_notifier->m_state.status() : AsyncStatus::Loading;
    }
    QVariant valueForView() const override {
        return m_notifier && m_notifier->m_state.hasValue() ? detail::variantOf(m_notifier->m_state.value())
                                                            : QVariant();
    }
    QString errorForView() const override { return m_notifier ? m_notifier->m_state.errorText() : QString(); }
    bool isReloadingForView() const override { return m_notifier && m_notifier->m_state.isReloading(); }

protected:
    void build() override {
        auto build = beginBuild();
        if (!m_notifier) {
            Ref ref(build, container());
            std::unique_ptr<N> created = [&] {
                ComputeScope scope(*this);
                return m_create(ref);
            }();
            // A notifier may be dropped from inside its own signal, and a
            // running build keeps it: it is deleted later, by the last owner.
            m_notifier = std::shared_ptr<N>(created.release(), [](N* n) { n->deleteLater(); });
            QObject::connect(m_notifier.get(), &NotifierBase::changed, m_notifier.get(), [this] {
                notifyRestarted();
                notifyStateChanged();
                wakeWaiters();
            });
        }
        m_notifier->m_state = m_notifier->m_state.toLoading();
        notifyRestarted();
        notifyStateChanged();
        ComputeScope scope(*this);
        run(std::static_pointer_cast<Element>(shared_from_this()), build, m_notifier);
    }
    void onDisposed() override {
        wakeWaiters();
        retire();
    }

private:
    struct SettleAwaiter {
        Element* element;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiter) { element->m_waiters.push_back(waiter); }
        void await_resume() const noexcept {}
    };

    static QCoro::Task<void> run(std::weak_ptr<Element> weak, std::shared_ptr<BuildState> build,
                                 std::shared_ptr<N> notifier) {
        std::optional<T> value;
        std::exception_ptr error;
        try {
            Ref ref(build, weak.lock()->container());
            auto computation = static_cast<AsyncNotifier<T>&>(*notifier).build(ref);
            value.emplace(co_await computation);
        } catch (...) {
            error = std::current_exception();
        }
        auto self = weak.lock();
        if (!self)
            co_return;
        self->leaveCompute();
        if (!self->isCurrent(*build) || self->m_notifier != notifier)
            co_return;
        notifier->m_state = error ? notifier->m_state.toError(error, describeError(error))
                                  : AsyncValue<T>::data(std::move(*value));
        self->notifyStateChanged();
        self->wakeWaiters();
    }

    void wakeWaiters() {
        auto waiters = std::move(m_waiters);
        m_waiters.clear();
        for (auto waiter : waiters)
            waiter.resume();
    }

    void retire() {
        if (!m_notifier)
            return;
        QObject::disconnect(m_notifier.get(), nullptr, m_notifier.get(), nullptr);
        m_notifier.reset();
    }

    Compute m_create;
    std::shared_ptr<N> m_notifier;
    std::vector<std::coroutine_handle<>> m_waiters;
};

}  // namespace tavix
