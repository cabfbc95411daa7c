#pragma once

#include <QString>

namespace tavix::e2e {

// Gives the process a sound device that plays into nothing: ALSA's default
// device becomes its null plugin, configured in a file written into
// `folder`. Under Xvfb there is no sound card, and an engine that cannot
// open a sound output drops the sound track it plays; tests of sound tracks
// need it kept. Call before anything opens a sound output; `folder` must
// outlive the process's use of sound. False when the file cannot be written.
bool useSilentSoundDevice(const QString& folder);

}  // namespace tavix::e2e
