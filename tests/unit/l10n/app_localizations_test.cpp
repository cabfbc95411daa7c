/*
 * Pins how a language is chosen, how texts are looked up in it and how a count picks its plural
 * form. A list of system locale names is reduced to one language; lookup() turns a locale into an
 * object whose accessors return that language's texts, and pluralCategory() sorts counts into the
 * forms that count texts need. The two entry points treat an unknown language differently:
 * resolving falls back to English, looking it up throws.
 */
#include <gtest/gtest.h>

#include "core/l10n/app_localizations.h"
#include "core/l10n/plural_rules.h"

namespace tavix {
namespace {

TEST(AppLocalizations, LanguageFromTheSystemListWithEnglishFallback) {
    struct Case {
        QStringList preferred;
        const char* expected;
    };
    // The first supported entry wins, not the first entry: "de-DE" is passed over and "es-ES"
    // gives "es". Case does not matter ("FR" gives "fr"), and region, script and encoding are cut
    // off. An empty list or "C" leaves nothing to match and ends in English.
    const std::vector<Case> cases = {
        {{"de-DE", "es-ES"}, "es"},
        {{"de-DE"}, "en"},
        {{"tr-TR"}, "tr"},
        {{"es-419"}, "es"},
        {{"fr_CA.UTF-8"}, "fr"},
        {{"zh-Hant-TW", "FR"}, "fr"},
        {{"pt-BR", "tr", "es"}, "tr"},
        {{}, "en"},
        {{"C"}, "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preferred.join(QLatin1Char(',')).toStdString());
        EXPECT_EQ(AppLocalizations::resolveLanguage(c.preferred), QString::fromLatin1(c.expected));
    }
    // Retired ISO 639 codes come back as their current ones, and the region in "iw-IL" is dropped
    // as well.
    EXPECT_EQ(AppLocalizations::languageCodeOf(QStringLiteral("iw-IL")), QStringLiteral("he"));
    EXPECT_EQ(AppLocalizations::languageCodeOf(QStringLiteral("in")), QStringLiteral("id"));
    EXPECT_EQ(AppLocalizations::languageCodeOf(QStringLiteral("mo")), QStringLiteral("ro"));
}

TEST(AppLocalizations, LookupIgnoresRegionAndRefusesOtherLanguages) {
    EXPECT_EQ(AppLocalizations::lookup(QLocale(QLocale::French, QLocale::Canada)).localeName(),
              QStringLiteral("fr"));
    EXPECT_EQ(AppLocalizations::lookup(QStringLiteral("tr_TR")).localeName(), QStringLiteral("tr"));
    // A try block gives access to the exception, whose message must hold the full name that was
    // asked for, "de_DE", and not just "de".
    try {
        AppLocalizations::lookup(QStringLiteral("de_DE"));
        ADD_FAILURE() << "German was accepted";
    } catch (const UnsupportedLocaleError& error) {
        EXPECT_NE(std::string(error.what()).find("de_DE"), std::string::npos) << error.what();
    }
}

TEST(AppLocalizations, TextsInEachLanguage) {
    const auto en = AppLocalizations::lookup(QStringLiteral("en"));
    const auto es = AppLocalizations::lookup(QStringLiteral("es"));
    const auto fr = AppLocalizations::lookup(QStringLiteral("fr"));
    const auto tr = AppLocalizations::lookup(QStringLiteral("tr"));
    // English and French share this word, so the pair alone would not reveal swapped languages;
    // the texts below differ.
    EXPECT_EQ(en.quality(), QStringLiteral("Version"));
    EXPECT_EQ(fr.quality(), QStringLiteral("Version"));
    EXPECT_EQ(es.quality(), QStringLiteral("Versión"));
    EXPECT_EQ(tr.year(), QStringLiteral("Yıl"));
    EXPECT_EQ(es.rating(), QStringLiteral("Valoración"));
    EXPECT_EQ(fr.name(), QStringLiteral("Nom"));
    EXPECT_EQ(tr.add(), QStringLiteral("Ekle"));
    EXPECT_EQ(en.pageNotFound(), QStringLiteral("Page not found"));
    EXPECT_EQ(tr.pageNotFound(), QStringLiteral("Sayfa bulunamadı"));
    EXPECT_EQ(es.invalidDetailLink(), QStringLiteral("Enlace de detalle no válido"));
    EXPECT_EQ(fr.bootstrapSyncFailed(), QStringLiteral("Synchronisation impossible"));
    EXPECT_EQ(en.bootstrapNote(), QStringLiteral("This may take 30-60 seconds. None of your data is lost."));
    // An id no language has comes back as itself.
    EXPECT_EQ(fr.text("no_such_text"), QStringLiteral("no_such_text"));
}

TEST(PluralRules, CategoriesOfWholeCounts) {
    using P = PluralCategory;
    struct Case {
        const char* language;
        qint64 count;
        P expected;
    };
    // French puts 0 under One, while English, Spanish and Turkish put it under Other. The sign is
    // ignored, so -1 is One. Many needs an exact multiple of a million: 2000000 qualifies in
    // Spanish, 1000001 does not. German gets a category although lookup() refuses it.
    const std::vector<Case> cases = {
        {"en", 0, P::Other}, {"en", 1, P::One}, {"en", 2, P::Other},      {"en", -1, P::One},
        {"fr", 0, P::One},   {"fr", 1, P::One}, {"fr", 2, P::Other},      {"fr", 1000000, P::Many},
        {"es", 0, P::Other}, {"es", 1, P::One}, {"es", 2000000, P::Many}, {"es", 1000001, P::Other},
        {"tr", 0, P::Other}, {"tr", 1, P::One}, {"tr", 5, P::Other},      {"de", 1, P::One},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.count));
        EXPECT_EQ(pluralCategory(QString::fromLatin1(c.language), c.count), c.expected);
    }
}

TEST(PluralRules, CountTextsPickTheFormForOne) {
    const auto en = AppLocalizations::lookup(QStringLiteral("en"));
    const auto fr = AppLocalizations::lookup(QStringLiteral("fr"));
    const auto es = AppLocalizations::lookup(QStringLiteral("es"));
    const auto tr = AppLocalizations::lookup(QStringLiteral("tr"));
    // In English only 1 takes the singular text; 0 and 3 share the general one.
    EXPECT_EQ(en.newItemsAdded(1), QStringLiteral("1 new item added"));
    EXPECT_EQ(en.newItemsAdded(0), QStringLiteral("0 new items added"));
    EXPECT_EQ(en.newItemsAdded(3), QStringLiteral("3 new items added"));
    // French 0 is "one".
    EXPECT_EQ(fr.newItemsAdded(0), QStringLiteral("0 nouvel élément ajouté"));
    EXPECT_EQ(fr.newItemsAdded(2), QStringLiteral("2 nouveaux éléments ajoutés"));
    // Spanish millions are "many", which takes the general form.
    EXPECT_EQ(es.newItemsAdded(1000000), QStringLiteral("1000000 nuevos elementos añadidos"));
    EXPECT_EQ(es.newItemsAdded(1), QStringLiteral("1 nuevo elemento añadido"));
    // Turkish leaves the noun in the singular after a number, so 4 also goes with "öğe".
    EXPECT_EQ(tr.newItemsAdded(4), QStringLiteral("4 yeni öğe eklendi"));
}

}  // namespace
}  // namespace tavix
