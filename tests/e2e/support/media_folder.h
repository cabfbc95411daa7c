#pragma once

#include <QString>

namespace tavix::e2e {

// Where this test program keeps the dev server's encoded media between runs:
// a folder of its own in the build tree (e2e-media/<program name>), so two
// programs encoding the first time never write into one folder at once.
QString mediaFolder();

}  // namespace tavix::e2e
