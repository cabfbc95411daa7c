/*
 * Switches the application's language at run time. Three static slots own the installed
 * translators: English, the chosen language and the toolkit's own texts. Each call clears the last
 * two, keeps English as the base layer and installs the new language above it.
 */
#include "l10n/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace tavix {

namespace {

// The slot must own the translator, because installing one on the application does not transfer
// ownership.
std::unique_ptr<QTranslator>& english() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

std::unique_ptr<QTranslator>& chosen() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

// The toolkit's own texts (standard buttons, dialogs, input errors).
std::unique_ptr<QTranslator>& toolkit() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

// Searches Qt's own translations directory, for example for a "qt_fr" file, and returns null when
// nothing loads.
std::unique_ptr<QTranslator> loadToolkit(const QString& language) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QLocale(language), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    return translator;
}

std::unique_ptr<QTranslator> load(const QString& language) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral(":/i18n/tavix_%1.qm").arg(language)))
        return nullptr;
    return translator;
}

}  // namespace

QStringList supportedLanguages() {
    return {QStringLiteral("en"), QStringLiteral("es"), QStringLiteral("fr"), QStringLiteral("tr")};
}

QString installTranslations(const QString& language) {
    // Keeps the language part only: "fr_FR" and "fr-CA" both become "fr", while "de_DE" becomes
    // "de" and then falls back to "en".
    QString code = language.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0).toLower();
    if (!supportedLanguages().contains(code))
        code = QStringLiteral("en");

    for (auto* translator : {&chosen(), &toolkit()}) {
        if (*translator) {
            QCoreApplication::removeTranslator(translator->get());
            translator->reset();
        }
    }
    // Translators are searched newest first: English below catches every text
    // the chosen language lacks.
    if (!english()) {
        // A failed load leaves the slot empty, so the next call tries again.
        english() = load(QStringLiteral("en"));
        if (english())
            QCoreApplication::installTranslator(english().get());
    }
    // If the chosen file fails to load, the code turns to "en", which also skips the toolkit texts
    // below and is what the caller gets back.
    if (code != QLatin1String("en")) {
        chosen() = load(code);
        if (chosen())
            QCoreApplication::installTranslator(chosen().get());
        else
            code = QStringLiteral("en");
    }
    // Missing toolkit texts do not change the result; the app's own texts stay in the chosen
    // language.
    if (code != QLatin1String("en")) {
        toolkit() = loadToolkit(code);
        if (toolkit())
            QCoreApplication::installTranslator(toolkit().get());
    }
    return code;
}

}  // namespace tavix
