#include "support/media_folder.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace tavix::e2e {

QString mediaFolder() {
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return QStringLiteral(TAVIX_E2E_MEDIA_ROOT "/") + program;
}

}  // namespace tavix::e2e
