/*
 * Creates an empty resume memory at the first read and, during static initialisation, registers
 * its provider among the holders bound to the signed-in account.
 */
#include "providers/detail_play_providers.h"

#include "providers/auth_providers.h"

namespace tavix {

const ValueProvider<std::shared_ptr<ResumePointerMemory>> resumePointerMemoryProvider(
    "resumePointerMemoryProvider", [](Ref&) { return std::make_shared<ResumePointerMemory>(); });

namespace {
const bool kDetailPlayHoldersRegistered = [] {
    addAccountBoundHolder(resumePointerMemoryProvider);
    return true;
}();
}  // namespace

}  // namespace tavix
