#include "support/silent_sound.h"

#include <QDir>
#include <QFile>

namespace tavix::e2e {

bool useSilentSoundDevice(const QString& folder) {
    const QString path = QDir(folder).filePath(QStringLiteral("silent-asound.conf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray config = "pcm.!default { type null }\nctl.!default { type null }\n";
    if (file.write(config) != config.size())
        return false;
    file.close();
    // Only this file: the system's configuration names cards this machine
    // does not have.
    return qputenv("ALSA_CONFIG_PATH", QFile::encodeName(path));
}

}  // namespace tavix::e2e
