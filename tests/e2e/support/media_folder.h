#pragma once

#include <QString>

namespace tavix::e2e {

// Where the running test suite keeps the dev server's encoded media between
// runs: a folder of its own in the build tree (e2e-media/<suite name>), so two
// suites encoding the first time never write into one folder at once.
QString mediaFolder();

}  // namespace tavix::e2e
