#pragma once

#include <QString>

namespace tavix {

// A new random version-4 UUID in its lower-case 36-character text form, for
// the catalogue rows a parser builds. Each thread draws from its own
// generator, seeded once from the system's entropy: parsers make hundreds of
// thousands of ids per sync, and these ids are names, not secrets.
QString newRowId();

}  // namespace tavix
