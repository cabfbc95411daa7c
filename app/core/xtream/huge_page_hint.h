#pragma once

#include <cstddef>

namespace tavix {

// Asks the kernel to back a large, not yet touched buffer with huge pages
// where it can. The row lists of a provider catalogue run to tens of
// megabytes, and filling them page by page costs more than parsing the
// catalogue. Only a hint: nothing changes where the system says no.
void adviseHugePages(void* data, std::size_t bytes);

}  // namespace tavix
