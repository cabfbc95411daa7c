#pragma once

#include <QString>
#include <QStringList>

namespace tavix {

// The languages the app speaks; English is also the fallback.
QStringList supportedLanguages();

// Installs the app's texts for `language` (a code such as "fr" or a locale name
// such as "fr_FR") on the application, above the English texts, replacing what
// an earlier call installed. Any language other than Spanish, French or Turkish
// gets English. Returns the language now in use.
QString installTranslations(const QString& language);

}  // namespace tavix
