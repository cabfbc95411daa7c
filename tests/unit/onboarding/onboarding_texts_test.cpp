/*
 * Checks that the onboarding texts exist in each supported language and come back in the language
 * installed at the moment of the call. installTranslations changes state shared by the whole
 * process, so the fixture puts English back after each test.
 */
#include <gtest/gtest.h>

#include "core/onboarding/onboarding_texts.h"
#include "l10n/translations.h"

namespace tavix {
namespace {

class OnboardingTexts : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so a test that stops early does not leave its language
    // behind.
    void TearDown() override { installTranslations(QStringLiteral("en")); }
};

TEST_F(OnboardingTexts, EveryLanguageHasEveryText) {
    for (const QString& language : supportedLanguages()) {
        ASSERT_EQ(installTranslations(language), language);
        for (const QString& id : onboarding_texts::allIds()) {
            const QString text = qtTrId(id.toLatin1().constData());
            // qtTrId returns the id itself when it finds no translation, so a text equal to its id
            // means a missing entry.
            EXPECT_NE(text, id) << language.toStdString() << " " << id.toStdString();
            EXPECT_FALSE(text.isEmpty()) << language.toStdString() << " " << id.toStdString();
        }
    }
}

TEST_F(OnboardingTexts, MessagesFollowTheDisplayLanguage) {
    // The table holds functions, not strings, because each text must be looked up after its
    // language is installed. The "de" row expects the English text.
    const struct {
        const char* language;
        QString (*text)();
        const char* expected;
    } cases[] = {
        {"fr", onboarding_texts::takingLonger,
         "Le serveur met plus de temps que d'habitude. Vérifiez votre connexion ou réessayez."},
        {"es", onboarding_texts::pinMustBeFourDigits, "El PIN debe tener exactamente 4 dígitos"},
        {"tr", onboarding_texts::tooManyAttempts, "Çok fazla deneme. Lütfen biraz bekleyin."},
        {"fr", onboarding_texts::unsupportedGuideFormat,
         "Format EPG non pris en charge. Utilisez .xml, .xml.gz, .xz ou .zip (7-Zip n'est pas pris en "
         "charge)."},
        {"de", onboarding_texts::createFailed, "Failed to create profile"},
    };
    for (const auto& c : cases) {
        installTranslations(QString::fromLatin1(c.language));
        EXPECT_EQ(c.text(), QString::fromUtf8(c.expected)) << c.language;
    }
    // The age reads the same in every language.
    installTranslations(QStringLiteral("tr"));
    EXPECT_EQ(onboarding_texts::kidsAge(12), QStringLiteral("12 ans"));
    EXPECT_EQ(onboarding_texts::wizardTitle(2), QStringLiteral("Yeni profil · 2/3"));
}

}  // namespace
}  // namespace tavix
