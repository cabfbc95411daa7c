/*
 * Runs the acceptance of the first-run notice as a coroutine: store, reload the flag, then ask for
 * navigation. The order matters, because the flag must be read after the new value is stored and
 * before the page changes.
 */
#include "core/firstrun/disclaimer_view_model.h"

#include <QPointer>

#include "base/async/spawn.h"
#include "base/logging/console_log.h"
#include "base/logging/redaction.h"

namespace tavix {

DisclaimerViewModel::DisclaimerViewModel(DisclaimerDependencies deps, QObject* parent)
    : QObject(parent), m_deps(std::move(deps)) {}

void DisclaimerViewModel::accept() {
    spawn(handleAccept(), QStringLiteral("disclaimer acceptance"));
}

QCoro::Task<void> DisclaimerViewModel::handleAccept() {
    QPointer<DisclaimerViewModel> self(this);
    // Copies: the page (and this model with it) may go while the steps run.
    const auto store = m_deps.storeAcceptance;
    const auto reload = m_deps.reloadFlag;
    bool stored = false;
    try {
        if (store) {
            auto storing = store();
            stored = co_await storing;
        }
    } catch (const std::exception& error) {
        diag("disclaimer") << "storing the acceptance failed:"
                           << redactSecrets(QString::fromUtf8(error.what()));
        co_return;
    }
    // Also reached when no store function was given.
    if (!stored) {
        diag("disclaimer") << "the acceptance could not be stored";
        co_return;
    }
    if (reload) {
        auto reloading = reload();
        co_await reloading;
    }
    // The model may have been destroyed during an await, so members are out of bounds until this
    // check passes.
    if (!self)
        co_return;
    Q_EMIT self->navigate(QString::fromLatin1(kNextLocation));
}

}  // namespace tavix
