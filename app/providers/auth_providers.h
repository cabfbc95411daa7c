#pragma once

#include "base/state/providers.h"
#include "core/auth/auth_notifier.h"
#include "core/offline/mutation_queue.h"
#include "core/offline/mutation_replay_service.h"

namespace tavix {

// The account's sign-in state for the run (created at first read).
extern const NotifierProvider<AuthNotifier> authProvider;

// The offline write queue and its replayer; start() the replayer once from the
// root with the shared client.
extern const ValueProvider<std::shared_ptr<MutationQueue>> mutationQueueProvider;
extern const ValueProvider<std::shared_ptr<MutationReplayService>> mutationReplayServiceProvider;

// Holders that depend on the signed-in account register here once at start, in
// the order they are to be recomputed: the first list after every sign-in, the
// second at sign-out.
void addNewAccountHolder(const ProviderBase& holder);
void addAccountBoundHolder(const ProviderBase& holder);
// A family whose every member sign-out recomputes, after the holders above.
void addAccountBoundFamily(std::function<void(ProviderContainer&)> invalidateAll);

}  // namespace tavix
