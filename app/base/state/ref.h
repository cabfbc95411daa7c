#pragma once

#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

#include "base/state/provider_element.h"

namespace tavix {

// What a holder's computation uses to reach other holders. watch() records a
// dependency (a change of the other holder recomputes this one); read() does
// not. A Ref belongs to one computation: once a newer computation has started
// (or the holder was disposed) its watches record nothing and its cancel
// token is cancelled.
class Ref {
public:
    explicit Ref(std::shared_ptr<BuildState> build, ProviderContainer& container)
        : m_build(std::move(build)), m_container(&container) {}

    // The current value of a synchronous holder, or the AsyncValue of an
    // asynchronous one.
    template <typename P>
    typename P::WatchResult watch(const P& provider) {
        return static_cast<typename P::Element&>(dependOn(provider, WatchKind::State)).current();
    }
    template <typename P>
    typename P::WatchResult read(const P& provider) {
        return static_cast<typename P::Element&>(reach(provider)).current();
    }

    // The value of an asynchronous holder once it is computed; throws its
    // error. Watching recomputes this holder when that one starts anew.
    template <typename P>
    QCoro::Task<typename P::ValueType> watchFuture(const P& provider) {
        return static_cast<typename P::Element&>(dependOn(provider, WatchKind::Restart)).future();
    }
    template <typename P>
    QCoro::Task<typename P::ValueType> readFuture(const P& provider) {
        return static_cast<typename P::Element&>(reach(provider)).future();
    }

    // The object of a notifier holder (no dependency).
    template <typename P>
    typename P::NotifierType& notifier(const P& provider) {
        return static_cast<typename P::Element&>(reach(provider)).notifier();
    }

    // Runs when this computation ends: on recompute and on disposal.
    void onDispose(std::function<void()> callback);
    // Cancelled when this computation is superseded or the holder disposed.
    const CancelToken& cancelToken() const { return m_build->cancel; }
    // False once a newer computation started or the holder was disposed.
    bool isCurrent() const;
    // Asks for a recompute of this holder.
    void invalidateSelf();

    ProviderContainer& container() const { return *m_container; }
    Clock& clock() const;

private:
    ProviderElementBase& dependOn(const ProviderBase& provider, WatchKind kind);
    ProviderElementBase& reach(const ProviderBase& provider);
    std::shared_ptr<ProviderElementBase> self() const;

    std::shared_ptr<BuildState> m_build;
    ProviderContainer* m_container;
};

}  // namespace tavix
