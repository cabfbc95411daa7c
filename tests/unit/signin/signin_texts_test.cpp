/*
 * Checks that the sign-in texts resolve in the supported languages and follow the one that is
 * installed. Both tests switch the shared translations through installTranslations and then read
 * texts by id or by function. The fixture puts English back afterwards.
 */
#include <gtest/gtest.h>

#include "core/signin/signin_texts.h"
#include "l10n/translations.h"

namespace tavix {
namespace {

class SigninTexts : public ::testing::Test {
protected:
    // The installed language outlives a test, so a later test in the same process would otherwise
    // start in the last one used here.
    void TearDown() override { installTranslations(QStringLiteral("en")); }
};

TEST_F(SigninTexts, EveryLanguageHasEveryText) {
    for (const QString& language : supportedLanguages()) {
        // The result names the language really installed; on a mismatch the checks below would
        // read another language's texts.
        ASSERT_EQ(installTranslations(language), language);
        for (const QString& id : signin_texts::allIds()) {
            // qtTrId gives back the id itself when no translation is found, so a text equal to its
            // id is a missing entry.
            const QString text = qtTrId(id.toLatin1().constData());
            EXPECT_NE(text, id) << language.toStdString() << " " << id.toStdString();
            EXPECT_FALSE(text.isEmpty()) << language.toStdString() << " " << id.toStdString();
        }
    }
}

TEST_F(SigninTexts, MessagesFollowTheDisplayLanguage) {
    const struct {
        const char* language;
        QString (*text)();
        const char* expected;
    } cases[] = {
        {"en", signin_texts::invalidEmail, "Please enter a valid email address"},
        {"es", signin_texts::passwordMismatch, "Las contraseñas no coinciden"},
        {"fr", signin_texts::codeNotFound, "Code introuvable ou expiré"},
        {"tr", signin_texts::codeFailed, "Kod oluşturulamadı"},
        {"fr", signin_texts::linkFailed, "Échec de l'association"},
        {"tr", signin_texts::strongPassword, "Güçlü parola"},
        {"de", signin_texts::linkSucceeded, "TV linked successfully!"},
    };
    // The "de" row expects the English wording: asking for German must still give a readable
    // sentence.
    for (const auto& c : cases) {
        installTranslations(QString::fromLatin1(c.language));
        EXPECT_EQ(c.text(), QString::fromUtf8(c.expected)) << c.language;
    }
}

}  // namespace
}  // namespace tavix
