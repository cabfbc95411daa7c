#pragma once

#include <exception>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/async/spawn.h"
#include "base/time/clock.h"
#include "core/sources/one_shot_event.h"

namespace tavix {

namespace detail {
template <typename T>
struct WithinRace {
    OneShotEvent done;
    std::optional<T> value;
    std::exception_ptr error;
    bool settled = false;
};

template <typename T>
QCoro::Task<void> runWithinRace(std::shared_ptr<WithinRace<T>> race, QCoro::Task<T> task) {
    std::optional<T> value;
    std::exception_ptr error;
    try {
        value.emplace(co_await task);
    } catch (...) {
        error = std::current_exception();
    }
    if (race->settled)
        co_return;  // too late: the caller has moved on
    race->settled = true;
    race->value = std::move(value);
    race->error = error;
    race->done.fire();
}
}  // namespace detail

// The task's result when it ends within `limit` on `clock`, else none. The
// task itself runs on to its end; what it gives after the limit is dropped.
// Its failure within the limit is rethrown here.
template <typename T>
QCoro::Task<std::optional<T>> completeWithin(std::shared_ptr<Clock> clock, Clock::Duration limit,
                                             QCoro::Task<T> task) {
    auto race = std::make_shared<detail::WithinRace<T>>();
    spawn(detail::runWithinRace(race, std::move(task)), QStringLiteral("a task raced against a limit"));
    TimerHandle timer;
    if (!race->settled) {
        timer = clock->singleShot(limit, [race] {
            if (race->settled)
                return;
            race->settled = true;
            race->done.fire();
        });
    }
    co_await race->done;
    if (race->error)
        std::rethrow_exception(race->error);
    co_return std::move(race->value);
}

}  // namespace tavix
