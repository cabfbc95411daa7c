#include "bundled_fonts.h"

#include <QDebug>
#include <QDir>
#include <QFontDatabase>

namespace tavix {

QStringList loadBundledFonts() {
    // Every .ttf under the fonts folder of the resources: the build decides
    // which files ship, this only registers them.
    const QDir folder(QStringLiteral(":/tavix/fonts"));
    QStringList families;
    for (const QString& name : folder.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name)) {
        const int id = QFontDatabase::addApplicationFont(folder.filePath(name));
        if (id < 0) {
            qWarning().noquote() << "[fonts] cannot load" << name;
            continue;
        }
        for (const QString& family : QFontDatabase::applicationFontFamilies(id)) {
            if (!families.contains(family))
                families.append(family);
        }
    }
    return families;
}

}  // namespace tavix
