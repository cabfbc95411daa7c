#pragma once

#include <QtGlobal>

class QQmlEngine;

namespace tavix {

// Readies an engine for the Tavix module before any of its QML loads: the
// shared image cache becomes the engine's network access, and the image
// providers that the pages' addresses name ("image://avatar/…") are added.
// The engine's image loader does not see a provider added after it started,
// so this runs when the module is imported (see plugin/), never from a type
// the pages create. Calling it again changes nothing. One of the two names
// the module's library shows its plugin (the type registrations the other).
Q_DECL_EXPORT void prepareEngine(QQmlEngine& engine);

}  // namespace tavix
