/*
 * Grabs a window through Qt's primary screen and writes the picture as a PNG among the artefacts.
 * A failed grab is a null image, which saving turns into an empty path, so the two can be chained
 * unchecked.
 */
#include "support/screenshots.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QSaveFile>
#include <QScreen>

namespace tavix::e2e {

QImage Screenshots::grab(xcb_window_t window) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || window == 0)
        return {};
    return screen->grabWindow(window).toImage();
}

QString Screenshots::save(const QImage& image, const QString& name) {
    const QDir dir(artifactsDir());
    if (image.isNull() || !dir.mkpath(QStringLiteral(".")))
        return {};
    const QString path = dir.filePath(name + QStringLiteral(".png"));
    // Written aside and renamed, so a test repeated in parallel never leaves half a file.
    QSaveFile file(path);
    // Only commit() puts the file in place; after a failed open or encoding the older picture
    // stays.
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
        return {};
    return path;
}

QString Screenshots::artifactsDir() {
    return QStringLiteral(TAVIX_E2E_ARTIFACTS_DIR);
}

}  // namespace tavix::e2e
