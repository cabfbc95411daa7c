#pragma once

#include <memory>

#include "base/state/state_notifier.h"
#include "core/profiles/profile_selection.h"

namespace tavix {

class StartupCache;

// The selected profile of the run, kept equal to the start-up snapshot's
// default profile id. Writes nothing to storage: callers that want the choice
// kept across runs also save the default profile.
class SelectedProfileNotifier : public StateNotifier<ProfileSelection> {
    Q_OBJECT
public:
    // Starts from the snapshot's default profile id, not entered.
    explicit SelectedProfileNotifier(std::shared_ptr<StartupCache> startup, QObject* parent = nullptr);

    // The profile screens call this once the user picked the profile (and
    // gave its PIN where it has one).
    void select(const QString& id);
    // Forgets the choice; a PIN-protected profile asks again.
    void clear();

private:
    std::shared_ptr<StartupCache> m_startup;
};

}  // namespace tavix
