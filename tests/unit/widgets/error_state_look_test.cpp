/*
 * Checks how a failure becomes what an error screen shows: a type, an icon, a retry permission and
 * a text. An API error's kind picks the first three, and the text is the backend's message if it
 * says something, else the type's default in the installed language. Exceptions that carry an API
 * error go through the same mapping. The labels take no language argument but read the installed
 * one, so a test that switches it must not leave it switched.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/widgets/error_state_look.h"
#include "l10n/translations.h"

namespace tavix {
namespace {

// Sets English on both sides of each test. The setup serves the English texts compared below, and
// the teardown is needed because the label test ends with Turkish installed; it runs even after a
// failed ASSERT.
class ErrorStateLookTest : public ::testing::Test {
protected:
    void SetUp() override { installTranslations(QStringLiteral("en")); }
    void TearDown() override { installTranslations(QStringLiteral("en")); }
};

TEST_F(ErrorStateLookTest, KindsMapToTypeIconAndRetry) {
    struct Case {
        ApiErrorKind kind;
        ErrorStateType type;
        const char* icon;
        bool retry;
        const char* text;
    };
    // Client, Unknown and Cancelled share the generic look and forbid a retry. Auth forbids it
    // too, as its text asks for a new login instead.
    const Case cases[] = {
        {ApiErrorKind::Network, ErrorStateType::Network, "wifi_off", true, "No internet connection."},
        {ApiErrorKind::Timeout, ErrorStateType::Timeout, "hourglass_empty", true,
         "This is taking longer than expected. Check your connection or try again."},
        {ApiErrorKind::Server, ErrorStateType::Server, "cloud_off", true,
         "Tavix is temporarily unavailable. We'll retry automatically."},
        {ApiErrorKind::Maintenance, ErrorStateType::Maintenance, "build_circle_outlined", true,
         "Tavix is in maintenance. Please try again in a few minutes."},
        {ApiErrorKind::RateLimited, ErrorStateType::RateLimited, "speed", true,
         "Too many attempts. Please wait a moment."},
        {ApiErrorKind::Auth, ErrorStateType::Auth, "lock_outline", false,
         "Your session expired. Please log in again."},
        {ApiErrorKind::Client, ErrorStateType::Generic, "error_outline", false, "Something went wrong"},
        {ApiErrorKind::Unknown, ErrorStateType::Generic, "error_outline", false, "Something went wrong"},
        {ApiErrorKind::Cancelled, ErrorStateType::Generic, "error_outline", false, "Something went wrong"},
    };
    for (const Case& c : cases) {
        const ErrorStateLook look = ErrorStateLook::fromApiError(ApiError(c.kind));
        SCOPED_TRACE(apiErrorKindName(c.kind).toStdString());
        EXPECT_EQ(look.type, c.type);
        EXPECT_EQ(look.icon, QString::fromLatin1(c.icon));
        EXPECT_EQ(look.retryAllowed, c.retry);
        EXPECT_FALSE(look.message.has_value());
        EXPECT_EQ(look.text(), QString::fromUtf8(c.text));
    }
}

TEST_F(ErrorStateLookTest, BackendTextReplacesTheDefaultAndIsRedacted) {
    const ErrorStateLook look = ErrorStateLook::fromApiError(
        ApiError(ApiErrorKind::Maintenance, 503, QStringLiteral("Back at 14:00")));
    EXPECT_EQ(look.text(), QStringLiteral("Back at 14:00"));
    EXPECT_TRUE(look.retryAllowed);

    // The token after Bearer must not reach the screen. Only its absence is checked, so the
    // wording around it may change.
    const ErrorStateLook leaky = ErrorStateLook::fromApiError(
        ApiError(ApiErrorKind::Client, 400, QStringLiteral("bad header Bearer abc.def.ghi")));
    EXPECT_FALSE(leaky.text().contains(QStringLiteral("abc.def.ghi"))) << leaky.text().toStdString();

    // A blank backend text says nothing; the type's own text shows.
    const ErrorStateLook blank =
        ErrorStateLook::fromApiError(ApiError(ApiErrorKind::Network, 0, QStringLiteral(" ")));
    EXPECT_EQ(blank.text(), QStringLiteral("No internet connection."));
}

TEST_F(ErrorStateLookTest, OtherFailuresAreGenericWithRetry) {
    const ErrorStateLook look =
        ErrorStateLook::fromException(std::make_exception_ptr(std::runtime_error("x")));
    EXPECT_EQ(look.type, ErrorStateType::Generic);
    EXPECT_TRUE(look.retryAllowed);
    EXPECT_EQ(look.text(), QStringLiteral("Something went wrong"));
    // A wrapped ApiError keeps its own mapping, so Auth still forbids a retry. The plain
    // runtime_error above is Generic with a retry, unlike Generic from a Client error, so the type
    // alone does not decide it.
    const ErrorStateLook api =
        ErrorStateLook::fromException(std::make_exception_ptr(ApiError(ApiErrorKind::Auth)));
    EXPECT_EQ(api.type, ErrorStateType::Auth);
    EXPECT_FALSE(api.retryAllowed);
}

// Custom brings no words of its own: without a message the text is empty, while the icon is the
// same as the generic one.
TEST_F(ErrorStateLookTest, CustomTypeHasAnEmptyDefaultText) {
    ErrorStateLook look;
    look.type = ErrorStateType::Custom;
    EXPECT_EQ(look.text(), QString());
    EXPECT_EQ(errorStateIcon(ErrorStateType::Custom), QStringLiteral("error_outline"));
}

TEST_F(ErrorStateLookTest, ButtonLabelsInEveryLanguage) {
    struct Case {
        const char* language;
        const char* retry;
        const char* countdown;
        const char* logOut;
        const char* generic;
    };
    const Case cases[] = {
        {"en", "Retry", "Retrying in 12s…", "Log out", "Something went wrong"},
        {"es", "Reintentar", "Reintentando en 12s…", "Cerrar sesión", "Algo ha salido mal"},
        {"fr", "Réessayer", "Nouvelle tentative dans 12 s…", "Se déconnecter", "Une erreur est survenue"},
        {"tr", "Tekrar dene", "12 saniye sonra tekrar denenecek...", "Çıkış yap", "Bir şeyler ters gitti"},
    };
    for (const Case& c : cases) {
        // An ASSERT, since the checks below would compare against the wrong language if the switch
        // did not take.
        ASSERT_EQ(installTranslations(QString::fromLatin1(c.language)), QString::fromLatin1(c.language));
        EXPECT_EQ(errorStateRetryLabel(std::nullopt), QString::fromUtf8(c.retry)) << c.language;
        // A number of seconds turns the plain label into a countdown, and each language places the
        // 12 in its own sentence.
        EXPECT_EQ(errorStateRetryLabel(12), QString::fromUtf8(c.countdown)) << c.language;
        EXPECT_EQ(errorStateLogOutLabel(), QString::fromUtf8(c.logOut)) << c.language;
        EXPECT_EQ(errorStateDefaultText(ErrorStateType::Generic), QString::fromUtf8(c.generic)) << c.language;
    }
}

}  // namespace
}  // namespace tavix
