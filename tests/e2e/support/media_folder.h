#pragma once

#include <QString>

namespace tavix::e2e {

// Where the end-to-end tests keep the dev server's encoded media between runs,
// in the build tree. The suites share it: the first to need it encodes it
// while the others wait (fakes::TestMedia locks the folder).
QString mediaFolder();

}  // namespace tavix::e2e
