/*
 * Checks how failed calls become ApiErrors and how those become sentences for the user. Most
 * failures come from a fake backend called through the harness's client, are caught as
 * RequestErrors and then converted at a fixed time, so that dates in headers give exact seconds.
 * The sentence tests switch the language of the whole process, which their fixture sets back after
 * each test.
 */
#include <gtest/gtest.h>

#include "backend_harness.h"
#include "core/api/humanize_error.h"
#include "core/api/offline_action_exception.h"
#include "l10n/translations.h"

namespace tavix {
namespace {

using fakes::BackendRequest;
using fakes::FakeBackend;
using fakes::FakeResponse;
using fakes::InjectedFailure;
using test::BackendHarness;

// The moment that header dates are measured from: 12:01:30 on the same day is 90 seconds away.
const QDateTime kNow = QDateTime::fromString(QStringLiteral("2026-01-05T12:00:00Z"), Qt::ISODate);

// Sends a GET and returns the RequestError it ends with. A call that succeeds marks the test as
// failed and yields an error of kind Other, so that the caller's checks can still run. Exceptions
// of another type pass through.
RequestError failureFor(BackendHarness& h, const QString& path) {
    auto task = h.client->get(path);
    try {
        test::waitFor(task);
    } catch (const RequestError& error) {
        return error;
    }
    ADD_FAILURE() << "no failure";
    return RequestError(RequestError::Kind::Other, {}, std::nullopt, QString());
}

TEST(ApiErrorTest, StatusesMapToKinds) {
    BackendHarness h;
    struct Case {
        int status;
        // Empty means that the answer carries no Retry-After header.
        QByteArray retryAfter;
        ApiErrorKind kind;
        std::optional<qint64> retry;
        // False when error() has to be empty although the backend did send a text.
        bool keepsServerText;
    };
    // The delay is kept for 429 and 503 only: the same kind of header on 500 or 422 is ignored.
    // "soon" is neither a number nor a date, so that 503 is still Maintenance but has no delay.
    const QList<Case> cases = {
        {401, {}, ApiErrorKind::Auth, std::nullopt, true},
        {403, {}, ApiErrorKind::Auth, std::nullopt, true},
        {429, "7200", ApiErrorKind::RateLimited, 7200, true},
        {503, "120", ApiErrorKind::Maintenance, 120, true},
        {503, "soon", ApiErrorKind::Maintenance, std::nullopt, true},
        {500, "120", ApiErrorKind::Server, std::nullopt, true},
        {502, {}, ApiErrorKind::Server, std::nullopt, true},
        {504, {}, ApiErrorKind::Server, std::nullopt, true},
        {408, {}, ApiErrorKind::Client, std::nullopt, true},
        {422, "5", ApiErrorKind::Client, std::nullopt, true},
        {302, {}, ApiErrorKind::Unknown, std::nullopt, false},
    };
    for (const auto& c : cases) {
        // 503 occurs twice and so uses the same path twice. The test relies on the later route
        // taking over; otherwise the "soon" case would still be answered with 120.
        const QString path = QStringLiteral("/case/%1").arg(c.status);
        h.backend->route(
            "GET", path,
            [c](const BackendRequest&) {
                auto answer = FakeBackend::error(c.status, QStringLiteral("server says no"));
                if (!c.retryAfter.isEmpty())
                    answer.withHeader("Retry-After", c.retryAfter);
                return answer;
            },
            FakeBackend::Access::Public);
        const auto error = ApiError::fromRequestError(failureFor(h, path), kNow);
        const std::string name = std::to_string(c.status);
        EXPECT_EQ(error.kind(), c.kind) << name;
        EXPECT_EQ(error.status(), c.status) << name;
        EXPECT_EQ(error.retryAfter(), c.retry) << name;
        EXPECT_EQ(error.error(),
                  c.keepsServerText ? std::optional<QString>(QStringLiteral("server says no")) : std::nullopt)
            << name;
        // Stops the test when there is no cause, because the next line reads through it.
        ASSERT_TRUE(error.cause());
        EXPECT_EQ(error.cause()->status(), c.status);
    }
}

// None of these calls gets an answer, so the kind has to come from the way the call ended:
// dropped, timed out or cancelled.
TEST(ApiErrorTest, FailuresWithoutAStatus) {
    BackendHarness h;
    h.backend->injectFailure("GET", QStringLiteral("/dropped"), InjectedFailure::dropped());
    EXPECT_EQ(ApiError::fromRequestError(failureFor(h, QStringLiteral("/dropped")), kNow).kind(),
              ApiErrorKind::Network);

    h.backend->route(
        "GET", QStringLiteral("/slow"), [](const BackendRequest&) { return FakeResponse::hanging(); },
        FakeBackend::Access::Public);
    auto slow = h.client->get(QStringLiteral("/slow"));
    // The call must be started before the clock moves and awaited after it. Waiting first would
    // block for good, as the route never answers and nothing else would advance the clock.
    h.clock->advance(std::chrono::seconds(10));
    try {
        test::waitFor(slow);
        ADD_FAILURE();
    } catch (const RequestError& failure) {
        const auto error = ApiError::fromRequestError(failure, kNow);
        EXPECT_EQ(error.kind(), ApiErrorKind::Timeout);
        EXPECT_FALSE(error.status());
    }

    CancelToken cancel;
    // Cancelled before the call is made, so it ends without any move of the clock although the
    // route hangs.
    cancel.cancel();
    RequestOptions options;
    options.cancel = cancel;
    auto cancelled = h.client->get(QStringLiteral("/slow"), options);
    try {
        test::waitFor(cancelled);
        ADD_FAILURE();
    } catch (const RequestError& failure) {
        const auto error = ApiError::fromRequestError(failure, kNow);
        EXPECT_EQ(error.kind(), ApiErrorKind::Cancelled);
        // Cancelling gives an empty sentence, so there is no error text to show for it.
        EXPECT_EQ(humanizeError(error), QString());
    }
}

TEST(ApiErrorTest, RetryAfterAsNumberOrDate) {
    struct Case {
        std::optional<QByteArray> header;
        std::optional<qint64> seconds;
    };
    // The cap is for dates, not for plain numbers: "7200" stays 7200, while a date 7200 seconds
    // ahead gives 3600. A date in the past gives 0 rather than a negative delay, and blanks around
    // a number are ignored. No header and an unreadable one both give no value.
    const QList<Case> cases = {
        {std::nullopt, std::nullopt},
        {QByteArray(" 120 "), 120},
        {QByteArray("7200"), 7200},
        {QByteArray("Mon, 05 Jan 2026 14:00:00 GMT"), 3600},  // two hours ahead, capped
        {QByteArray("Mon, 05 Jan 2026 12:01:30 GMT"), 90},
        {QByteArray("2026-01-05T12:00:45Z"), 45},
        {QByteArray("Sun, 04 Jan 2026 12:00:00 GMT"), 0},  // in the past
        {QByteArray("whenever"), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApiError::parseRetryAfter(c.header, kNow), c.seconds)
            << c.header.value_or("none").constData();
}

TEST(ApiErrorTest, RetryableKindsAndTextForms) {
    // Trouble that may pass by itself, such as a lost connection or maintenance, is retryable. A
    // refused request, a lost session, an unknown failure and a cancelled call are not.
    const QList<QPair<ApiErrorKind, bool>> kinds = {
        {ApiErrorKind::Network, true},     {ApiErrorKind::Timeout, true},
        {ApiErrorKind::Server, true},      {ApiErrorKind::Maintenance, true},
        {ApiErrorKind::RateLimited, true}, {ApiErrorKind::Client, false},
        {ApiErrorKind::Auth, false},       {ApiErrorKind::Unknown, false},
        {ApiErrorKind::Cancelled, false},
    };
    for (const auto& [kind, retryable] : kinds)
        EXPECT_EQ(ApiError(kind).isRetryable(), retryable) << toString(kind).toStdString();
    // A missing message is printed as null instead of being left out.
    EXPECT_EQ(
        ApiError(ApiErrorKind::Maintenance, 503, std::nullopt, 120).toString(),
        QStringLiteral("ApiError(kind: ApiErrorKind.maintenance, status: 503, msg: null, retryAfter: 120)"));
    EXPECT_EQ(OfflineActionException().toString(),
              QStringLiteral("OfflineActionException: unavailable_offline"));
    // The flag has the opposite sense to the function's name: true throws and false passes.
    EXPECT_THROW(assertApiHealthy(true), OfflineActionException);
    EXPECT_NO_THROW(assertApiHealthy(false));
}

class HumanizeTest : public ::testing::Test {
protected:
    // The installed language outlives the test that chose it. Without this, later tests in the
    // same process would read their sentences in the last language used.
    void TearDown() override { installTranslations(QStringLiteral("en")); }
};

TEST_F(HumanizeTest, SentencesInEveryLanguage) {
    struct Row {
        ApiErrorKind kind;
        QStringList texts;  // en, es, fr, tr
    };
    // The order of the rows matters: the checks after the table take the Auth row by its index, 5,
    // and the Unknown row as the last one. A new row has to go between those two, or the checks
    // must change with it.
    const QList<Row> rows = {
        {ApiErrorKind::Network,
         {"You appear to be offline. Check your connection and try again.",
          "Parece que no tienes conexión. Revisa tu red e inténtalo de nuevo.",
          "Vous semblez hors ligne. Vérifiez votre connexion et réessayez.",
          "Çevrimdışı görünüyorsunuz. Bağlantınızı kontrol edip tekrar deneyin."}},
        {ApiErrorKind::Timeout,
         {"The request took too long. Please try again.",
          "La solicitud ha tardado demasiado. Inténtalo de nuevo.",
          "La requête a pris trop de temps. Veuillez réessayer.",
          "İstek çok uzun sürdü. Lütfen tekrar deneyin."}},
        {ApiErrorKind::Server,
         {"Something went wrong on our side. Please try again. If it keeps failing, report it.",
          "Algo ha fallado por nuestra parte. Inténtalo de nuevo. Si sigue fallando, repórtalo.",
          "Une erreur est survenue de notre côté. Veuillez réessayer. Si l'erreur persiste, signalez-la "
          "nous.",
          "Bizim tarafımızda bir sorun oluştu. Lütfen tekrar deneyin. Sorun devam ederse bildirin."}},
        {ApiErrorKind::Maintenance,
         {"Tavix is briefly under maintenance. Try again in a few minutes.",
          "Tavix está en mantenimiento unos instantes. Inténtalo en unos minutos.",
          "Tavix est en maintenance pour quelques minutes. Réessayez bientôt.",
          "Tavix kısa süreli bakımda. Birkaç dakika sonra tekrar deneyin."}},
        {ApiErrorKind::Client,
         {"The server rejected the request. Please check the input and try again.",
          "El servidor rechazó la solicitud. Revisa los datos e inténtalo de nuevo.",
          "Le serveur a refusé la requête. Vérifiez les informations saisies puis réessayez.",
          "Sunucu isteği reddetti. Lütfen girişi kontrol edip tekrar deneyin."}},
        {ApiErrorKind::Auth,
         {"Your session has expired. Please sign in again.", "Tu sesión ha caducado. Inicia sesión de nuevo.",
          "Votre session a expiré. Veuillez vous reconnecter.",
          "Oturumunuzun süresi doldu. Lütfen tekrar giriş yapın."}},
        {ApiErrorKind::RateLimited,
         {"Too many attempts. Please wait a moment.", "Demasiados intentos. Espera un momento.",
          "Trop de tentatives. Patientez un instant.", "Çok fazla deneme. Lütfen biraz bekleyin."}},
        {ApiErrorKind::Unknown,
         {"Something didn't work. Please try again. If it keeps failing, please report it.",
          "Algo no ha funcionado. Inténtalo de nuevo. Si sigue fallando, repórtalo.",
          "Une erreur est survenue. Veuillez réessayer. Si l'erreur persiste, signalez-la nous.",
          "Bir şeyler çalışmadı. Lütfen tekrar deneyin. Sorun devam ederse lütfen bildirin."}},
    };
    // Index i picks both the language and the column of each row's texts, so this list and the
    // texts must keep the same order.
    const QStringList languages = {"en", "es", "fr", "tr"};
    for (int i = 0; i < languages.size(); ++i) {
        // The return value is the language really in use, which may differ from the one asked for,
        // as the checks after the loop show.
        EXPECT_EQ(installTranslations(languages.at(i)), languages.at(i));
        for (const auto& row : rows)
            EXPECT_EQ(humanizeError(ApiError(row.kind)), row.texts.at(i))
                << languages.at(i).toStdString() << " " << toString(row.kind).toStdString();
        // This exception has no sentence of its own here and reads like the Unknown kind.
        EXPECT_EQ(humanizeError(OfflineActionException()), rows.last().texts.at(i));
    }
    // Any other language speaks English.
    EXPECT_EQ(installTranslations(QStringLiteral("de_DE")), QStringLiteral("en"));
    EXPECT_EQ(humanizeError(ApiError(ApiErrorKind::Auth)), rows.at(5).texts.at(0));
    // The region is ignored when the language is known, so fr_CA speaks French rather than falling
    // back to English.
    EXPECT_EQ(installTranslations(QStringLiteral("fr_CA")), QStringLiteral("fr"));
    EXPECT_EQ(humanizeError(ApiError(ApiErrorKind::Auth)), rows.at(5).texts.at(2));
}

// Follows the choice between the server's own text and a fixed sentence, first for ApiErrors built
// by hand, then for other exceptions and last for a real failed request.
TEST_F(HumanizeTest, ServerTextOfClientErrorsAndOtherErrors) {
    installTranslations(QStringLiteral("en"));
    const QString generic = genericErrorSentence();
    const QString clientSentence = sentenceOf(ApiErrorKind::Client);
    EXPECT_EQ(humanizeError(ApiError(ApiErrorKind::Client, 422, QString(30, QLatin1Char('x')))),
              QString(30, QLatin1Char('x')));
    // The limit lies between these two lengths: 199 characters are shown whole, while 200 are
    // replaced by the sentence of the kind. A missing text is replaced in the same way.
    EXPECT_EQ(humanizeError(ApiError(ApiErrorKind::Client, 422, QString(199, QLatin1Char('x')))).size(), 199);
    EXPECT_EQ(humanizeError(ApiError(ApiErrorKind::Client, 422, QString(200, QLatin1Char('x')))),
              clientSentence);
    EXPECT_EQ(humanizeError(ApiError(ApiErrorKind::Client, 422, QString())), clientSentence);
    // Only client errors show the server's text.
    EXPECT_EQ(humanizeError(ApiError(ApiErrorKind::Server, 500, QStringLiteral("db down"))),
              sentenceOf(ApiErrorKind::Server));
    // Text after an "Exception: " prefix is shown without the prefix. A message without it, such
    // as "boom" below, is held back in favour of the generic sentence.
    EXPECT_EQ(humanizeError(std::runtime_error("Exception: Name already taken")),
              QStringLiteral("Name already taken"));
    EXPECT_EQ(humanizeError(std::runtime_error("boom")), generic);
    // The pointer holds an int, which is no std::exception and has no message to read.
    EXPECT_EQ(humanizeError(std::make_exception_ptr(42)), generic);
    // Server texts pass the redaction too.
    const QString leaked =
        humanizeError(ApiError(ApiErrorKind::Client, 422, QStringLiteral("bad password=hunter2")));
    // Checks only that the password is gone, not what the rest of the sentence looks like.
    EXPECT_FALSE(leaked.contains(QStringLiteral("hunter2")));

    // A request failure is read as an ApiError first.
    BackendHarness h;
    h.backend->route(
        "GET", QStringLiteral("/name"),
        [](const BackendRequest&) {
            return FakeBackend::error(422, QStringLiteral("That name is already taken"));
        },
        FakeBackend::Access::Public);
    auto task = h.client->get(QStringLiteral("/name"));
    try {
        test::waitFor(task);
    } catch (...) {
        // The exception is passed on as caught, without a conversion in the test, so humanizeError
        // has to recognise the RequestError itself. Its 422 makes it a Client error, whose short
        // text is shown.
        EXPECT_EQ(humanizeError(std::current_exception()), QStringLiteral("That name is already taken"));
    }
}

}  // namespace
}  // namespace tavix
