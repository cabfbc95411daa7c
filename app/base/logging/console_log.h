#pragma once

#include <QDebug>

namespace tavix {

// Console diagnostics: one line per event on the platform's debug output,
// starting with the component's tag in brackets, e.g.
//   diag("sync") << "done" << count;   // "[sync] done 5"
// Texts are written without quotes. These lines never reach the AppLogger.
QDebug diag(const char* tag);
QDebug diagWarning(const char* tag);
QDebug diagCritical(const char* tag);

// Installs a Qt message handler that redacts every console line (redactSecrets)
// before handing it to the handler that was installed before. Calling it again
// while it is installed changes nothing.
void installConsoleRedaction();

}  // namespace tavix
