/*
 * Picks one of the supported languages and turns text ids into its words. lookup() throws for an
 * unsupported locale, while forPlatform() walks the system's preferred languages and falls back to
 * English; both reduce a locale name with languageCodeOf() first. text() tries the chosen
 * language, then English, then gives the id itself. Translators are shared by all instances and
 * guarded by a mutex.
 */
#include "core/l10n/app_localizations.h"

#include <QHash>
#include <QMutex>
#include <QTranslator>

#include "core/l10n/plural_rules.h"

namespace tavix {

namespace {

// One loaded translator per language for the whole run.
std::shared_ptr<const QTranslator> translatorFor(const QString& language) {
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<const QTranslator>> loaded;
    const QMutexLocker lock(&mutex);
    auto it = loaded.find(language);
    // A failed load is stored as null, so it is not tried again; text() skips such a translator.
    if (it == loaded.end()) {
        auto translator = std::make_shared<QTranslator>();
        if (!translator->load(QStringLiteral(":/i18n/tavix_%1.qm").arg(language)))
            translator.reset();
        it = loaded.insert(language, translator);
    }
    return *it;
}

}  // namespace

UnsupportedLocaleError::UnsupportedLocaleError(const QString& locale)
    : std::invalid_argument(QStringLiteral("unsupported locale \"%1\"").arg(locale).toStdString()) {}

const QStringList& AppLocalizations::supportedLanguages() {
    // English must stay first: resolveLanguage() and the constructor take the first element as the
    // fallback.
    static const QStringList languages = {QStringLiteral("en"), QStringLiteral("es"), QStringLiteral("fr"),
                                          QStringLiteral("tr")};
    return languages;
}

QString AppLocalizations::languageCodeOf(const QString& localeName) {
    // Withdrawn language codes and the ones that replaced them.
    static const QHash<QString, QString> replaced = {
        {QStringLiteral("iw"), QStringLiteral("he")}, {QStringLiteral("in"), QStringLiteral("id")},
        {QStringLiteral("ji"), QStringLiteral("yi")}, {QStringLiteral("jw"), QStringLiteral("jv")},
        {QStringLiteral("mo"), QStringLiteral("ro")},
    };
    // Cuts at each separator in turn: "fr_CA.UTF-8" becomes "fr_CA.UTF", then "fr". Lower-casing
    // comes before the table lookup, so "IW" is replaced too.
    QString code = localeName.trimmed().section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0);
    code = code.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0).toLower();
    return replaced.value(code, code);
}

QString AppLocalizations::resolveLanguage(const QStringList& preferredLanguages) {
    // The user's order decides: "de-DE", "fr-CA", "en" gives "fr", as German is not supported.
    for (const QString& name : preferredLanguages) {
        const QString code = languageCodeOf(name);
        if (supportedLanguages().contains(code))
            return code;
    }
    return supportedLanguages().constFirst();
}

AppLocalizations AppLocalizations::lookup(const QString& localeName) {
    const QString code = languageCodeOf(localeName);
    if (!supportedLanguages().contains(code))
        throw UnsupportedLocaleError(localeName);
    return AppLocalizations(code);
}

AppLocalizations AppLocalizations::lookup(const QLocale& locale) {
    return lookup(locale.name());
}

AppLocalizations AppLocalizations::forPlatform() {
    return AppLocalizations(resolveLanguage(QLocale::system().uiLanguages()));
}

AppLocalizations::AppLocalizations(QString language)
    : m_localeName(std::move(language)),
      m_texts(translatorFor(m_localeName)),
      m_english(translatorFor(supportedLanguages().constFirst())) {}

QString AppLocalizations::text(const char* id) const {
    for (const auto& translator : {m_texts, m_english}) {
        if (!translator)
            continue;
        const QString found = translator->translate("", id);
        // An empty translation counts as missing, so the next translator gets its turn.
        if (!found.isEmpty())
            return found;
    }
    return QString::fromUtf8(id);
}

QString AppLocalizations::countText(const char* oneId, const char* otherId, qint64 count) const {
    // arg() fills the lowest-numbered marker, so a text needs one such as %1 for the count to
    // appear.
    return text(usesOneForm(m_localeName, count) ? oneId : otherId).arg(count);
}

}  // namespace tavix
