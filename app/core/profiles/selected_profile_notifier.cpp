/*
 * Holds the current profile choice as notifier state and mirrors each change into the shared
 * start-up snapshot, when there is one.
 */
#include "core/profiles/selected_profile_notifier.h"

#include "core/startup/startup_cache.h"

namespace tavix {

namespace {
ProfileSelection seeded(const std::shared_ptr<StartupCache>& startup) {
    if (startup && isValidProfileId(startup->defaultProfileId))
        return {startup->defaultProfileId, false};
    return {};
}
}  // namespace

SelectedProfileNotifier::SelectedProfileNotifier(std::shared_ptr<StartupCache> startup, QObject* parent)
    : StateNotifier<ProfileSelection>(seeded(startup), parent), m_startup(std::move(startup)) {}

void SelectedProfileNotifier::select(const QString& id) {
    // The snapshot changes before setState, so whatever reacts to the new state already finds the
    // matching id there.
    if (m_startup)
        m_startup->defaultProfileId = id;
    setState({id, true});
}

void SelectedProfileNotifier::clear() {
    if (m_startup)
        m_startup->defaultProfileId.reset();
    setState({});
}

}  // namespace tavix
