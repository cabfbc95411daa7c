#pragma once

#include <QList>
#include <optional>

#include "base/state/providers.h"
#include "core/profiles/selected_profile_notifier.h"
#include "models/profile.h"

namespace tavix {

// The account's profiles: GET "/profiles" (stale-while-revalidate), stored as
// the last-known copy; when the fetch fails a non-empty last-known copy
// stands in. Lives for the run.
extern const Provider<QList<Profile>> profilesProvider;

// The profile chosen in this run (see ProfileSelection).
extern const NotifierProvider<SelectedProfileNotifier> selectedProfileIdProvider;

// The profile in use; fails with NoProfileError when none can be chosen.
// Lives for the run.
extern const Provider<Profile> currentProfileProvider;

// The kids age of the current profile when it is a kids profile and the
// holder has a value at hand (its latest one); otherwise none. Never waits.
std::optional<qint64> currentKidsAge(ProviderContainer& container);
std::optional<qint64> currentKidsAge(Ref& ref);
// The same kids age as a holder: watching it recomputes only when the age
// itself changes, not on every reload of the profile.
extern const ValueProvider<std::optional<qint64>> currentKidsAgeProvider;

// Whether entering the stored default profile now would skip its PIN: it is
// known to be PIN-protected (from the loaded list, the last-known copy or the
// stored traits) and no profile screen selected it in this run.
bool defaultProfileNeedsPin(ProviderContainer& container, const QString& defaultProfileId);

}  // namespace tavix
