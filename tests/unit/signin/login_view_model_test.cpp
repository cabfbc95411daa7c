/*
 * Checks the sign-in page's rules on their own and then LoginViewModel as a whole, mostly against
 * a FakeBackend. A submission passes through stages: local checks on the fields, a ping of the
 * health service, then the login or registration request, whose success changes the account state
 * and sends the user on through navigate. The tests find out where a submission stopped by
 * counting requests on the backend and by watching the loading, error and navigation signals.
 * LoginFixture wires the view model to the harness and records opened addresses in place of a
 * browser.
 */
#include <gtest/gtest.h>
#include <QSignalSpy>

#include "core/signin/login_rules.h"
#include "core/signin/login_view_model.h"
#include "signin_harness.h"
#include "wait_for.h"

namespace tavix {
namespace {

using fakes::FakeResponse;
using fakes::InjectedFailure;
using test::SigninHarness;

// Holds harness, records and view model in that order, since members are destroyed in reverse: the
// view model is given a plain pointer to h.auth and a callback that writes to opened, so both must
// outlive it.
struct LoginFixture {
    LoginFixture() {
        LoginDependencies deps;
        deps.auth = h.auth.get();
        // Captures of a lambda coroutine stay in the lambda object, not in the coroutine frame.
        // Here health is read before the first wait, and probe is a local, so it lives in the
        // frame while the ping runs.
        deps.ping = [health = h.health]() -> QCoro::Task<bool> {
            auto probe = health->ping();
            co_return co_await probe;
        };
        deps.openUrl = [this](const QUrl& url) {
            opened << url.toString();
            return true;
        };
        deps.communityUrl = QStringLiteral("https://discord.gg/tavix");
        vm = std::make_unique<LoginViewModel>(std::move(deps));
    }

    void fill(const QString& email, const QString& password, const QString& confirmation = QString()) {
        vm->setEmail(email);
        vm->setPassword(password);
        vm->setConfirmation(confirmation);
    }

    void submit() {
        auto task = vm->handleSubmit();
        test::waitFor(task);
    }

    // Counts both routes, so a zero shows that neither mode sent a sign-in.
    int signInRequests() const {
        return h.backend->requestCount("POST", QStringLiteral("/auth/login")) +
               h.backend->requestCount("POST", QStringLiteral("/auth/register"));
    }

    SigninHarness h;
    QStringList opened;
    std::unique_ptr<LoginViewModel> vm;
};

TEST(LoginRules, EmailPatternNeedsADomainWithATwoLetterEnding) {
    const struct {
        const char* email;
        bool valid;
    } cases[] = {
        {"ada@example.com", true},  {"a.b+tag%x@sub.example.io", true}, {"ada@example.c", false},
        {"ada@example", false},     {"ada@exa mple.com", false},        {"@example.com", false},
        {"ada@example.c0m", false}, {" ada@example.com", false},        {"ada@@example.com", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(login_rules::isValidEmail(QString::fromUtf8(c.email)), c.valid) << c.email;
}

// A non-empty password under eight characters stays at 1 however mixed it is, as "Ab1!" shows. At
// eight, one extra kind of character gives 2, a digit with a capital or a sign gives 3, and a
// capital with a sign gives 4 with or without a digit. The accented letter raises the level as a
// sign does.
TEST(LoginRules, PasswordStrengthLevels) {
    const struct {
        const char* password;
        int level;
    } cases[] = {
        {"", 0},         {"abcdefg", 1},  {"abcdefgh", 1}, {"abcdefgH", 2}, {"abcdefg1", 2},
        {"abcdefg!", 2}, {"abcdefG1", 3}, {"abcdef!1", 3}, {"abcdefG!", 4}, {"abcdeG!1", 4},
        {"Ab1!", 1},     {"ABCDEFGH", 2}, {"abcdefgé", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(login_rules::passwordStrength(QString::fromUtf8(c.password)), c.level) << c.password;
}

TEST(LoginRules, StrengthLabelsAndColourRoles) {
    SigninHarness h;  // English texts
    EXPECT_EQ(login_rules::strengthLabel(0), QString());
    EXPECT_EQ(login_rules::strengthLabel(1), QStringLiteral("Weak password"));
    EXPECT_EQ(login_rules::strengthLabel(2), QStringLiteral("Medium password"));
    EXPECT_EQ(login_rules::strengthLabel(3), QStringLiteral("Strong password"));
    // Levels 3 and 4 share a label, so the text alone does not tell them apart.
    EXPECT_EQ(login_rules::strengthLabel(4), QStringLiteral("Strong password"));
    EXPECT_EQ(login_rules::strengthRole(0), QString());
    EXPECT_EQ(login_rules::strengthRole(1), QStringLiteral("error"));
    EXPECT_EQ(login_rules::strengthRole(2), QStringLiteral("warning"));
    EXPECT_EQ(login_rules::strengthRole(4), QStringLiteral("success"));
}

TEST(LoginViewModel, SignInTrimsTheEmailSignsInAndGoesToProfiles) {
    LoginFixture f;
    QSignalSpy navigations(f.vm.get(), &LoginViewModel::navigate);
    QList<bool> loadingSeen;
    // Reads loading() at the moment of the signal, so the list shows the order of the values, and
    // an extra change would make it longer.
    QObject::connect(f.vm.get(), &LoginViewModel::loadingChanged, [&] { loadingSeen << f.vm->loading(); });
    f.fill(QStringLiteral("  ada@example.com  "), QStringLiteral("pw-123456"));

    f.submit();

    EXPECT_EQ(f.h.auth->state().status(), AuthStatus::Authenticated);
    ASSERT_EQ(f.h.backend->requests(QStringLiteral("/auth/login")).size(), 1);
    const auto body = f.h.backend->requests(QStringLiteral("/auth/login")).first().json().object();
    // The spaces typed around the address must not reach the server.
    EXPECT_EQ(body.value(QLatin1String("email")).toString(), QStringLiteral("ada@example.com"));
    EXPECT_EQ(body.value(QLatin1String("password")).toString(), QStringLiteral("pw-123456"));
    ASSERT_EQ(navigations.size(), 1);
    EXPECT_EQ(navigations.first().first().toString(), QStringLiteral("/profiles"));
    EXPECT_EQ(loadingSeen, (QList<bool>{true, false}));
    EXPECT_TRUE(f.h.accessToken().has_value());
}

// Registration signs the account in as well, and a sign-in by itself leads to /profiles. The
// single navigation shows that /onboarding replaces that step and does not follow it.
TEST(LoginViewModel, RegistrationCreatesTheAccountAndGoesToOnboarding) {
    LoginFixture f;
    QSignalSpy navigations(f.vm.get(), &LoginViewModel::navigate);
    f.vm->toggleMode();
    ASSERT_TRUE(f.vm->registrationMode());
    f.fill(QStringLiteral("new@example.com"), QStringLiteral("Secret!23"), QStringLiteral("Secret!23"));

    f.submit();

    EXPECT_TRUE(f.h.backend->accountOf(QStringLiteral("new@example.com")).has_value());
    EXPECT_EQ(f.h.auth->state().status(), AuthStatus::Authenticated);
    ASSERT_EQ(navigations.size(), 1);
    EXPECT_EQ(navigations.first().first().toString(), QStringLiteral("/onboarding"));
    EXPECT_FALSE(f.vm->loading());
}

// The server's error text wins when there is one. An empty text, a body that is not a map or no
// reply at all falls back to a fixed text chosen by mode, "Login failed" or "Registration failed".
TEST(LoginViewModel, FailedRequestsShowTheServerTextOrTheFallback) {
    const struct {
        const char* name;
        bool registering;
        std::function<void(fakes::FakeBackend&)> arrange;
        const char* email;
        const char* expected;
    } cases[] = {
        {"wrong password", false, [](fakes::FakeBackend&) {}, "ada@example.com", "Invalid email or password"},
        {"taken address", true, [](fakes::FakeBackend&) {}, "ada@example.com",
         "An account with this email already exists"},
        {"empty error text", false,
         [](fakes::FakeBackend& b) {
             b.injectFailure("POST", QStringLiteral("/auth/login"),
                             InjectedFailure::status(401, QJsonObject{{QStringLiteral("error"), QString()}}));
         },
         "ada@example.com", "Login failed"},
        {"body not a map", false,
         [](fakes::FakeBackend& b) {
             // Replaces the login handler, because the body has to be an array here and so has no
             // error entry to read.
             b.route(
                 "POST", QStringLiteral("/auth/login"),
                 [](const fakes::BackendRequest&) { return FakeResponse::json(QJsonArray{1}, 500); },
                 fakes::FakeBackend::Access::Public);
         },
         "ada@example.com", "Login failed"},
        {"no reply", false,
         [](fakes::FakeBackend& b) {
             b.injectFailure("POST", QStringLiteral("/auth/login"), InjectedFailure::dropped());
         },
         "ada@example.com", "Login failed"},
        {"registration without reply", true,
         [](fakes::FakeBackend& b) {
             b.injectFailure("POST", QStringLiteral("/auth/register"), InjectedFailure::dropped());
         },
         "new@example.com", "Registration failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoginFixture f;
        QSignalSpy navigations(f.vm.get(), &LoginViewModel::navigate);
        QSignalSpy errors(f.vm.get(), &LoginViewModel::errorChanged);
        c.arrange(*f.h.backend);
        if (c.registering)
            f.vm->toggleMode();
        // Sixteen characters and a matching confirmation get registration past the local checks,
        // so the request is really sent.
        f.fill(QString::fromUtf8(c.email), QStringLiteral("not-the-password"),
               QStringLiteral("not-the-password"));

        f.submit();

        EXPECT_EQ(f.vm->error(), QString::fromUtf8(c.expected));
        EXPECT_GE(errors.size(), 1);
        EXPECT_EQ(f.h.auth->state().status(), AuthStatus::Unauthenticated);
        EXPECT_FALSE(f.vm->loading());
        EXPECT_TRUE(navigations.isEmpty());
    }
}

// Blank fields stop a submission without a message. The order of the checks shows in the
// seven-character case, where length and confirmation are both wrong and the length text is
// expected.
TEST(LoginViewModel, LocalChecksStopBeforeAnythingIsSent) {
    const struct {
        const char* name;
        bool registering;
        const char* email;
        const char* password;
        const char* confirmation;
        const char* expected;  // null: nothing shown
    } cases[] = {
        {"empty email", false, "   ", "pw", "", nullptr},
        {"empty password", false, "ada@example.com", "", "", nullptr},
        {"no dot in domain", false, "ada@example", "pw-123456", "", "Please enter a valid email address"},
        {"short ending", true, "ada@example.c", "pw-123456", "pw-123456",
         "Please enter a valid email address"},
        {"seven characters", true, "new@example.com", "abcdefg", "different",
         "Password must be at least 8 characters"},
        {"mismatch", true, "new@example.com", "abcdefgh", "abcdefgx", "Passwords do not match"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoginFixture f;
        if (c.registering)
            f.vm->toggleMode();
        f.fill(QString::fromUtf8(c.email), QString::fromUtf8(c.password), QString::fromUtf8(c.confirmation));

        f.submit();

        EXPECT_EQ(f.vm->error(), c.expected ? QString::fromUtf8(c.expected) : QString());
        EXPECT_EQ(f.signInRequests(), 0);
        // The local checks come before the ping, so not even that goes out.
        EXPECT_EQ(f.h.backend->requestCount("GET", QStringLiteral("/health")), 0);
        EXPECT_FALSE(f.vm->loading());
    }
}

// The eight-character rule belongs to registration, so an account whose password is one character
// long can still sign in.
TEST(LoginViewModel, SignInHasNoLengthRule) {
    LoginFixture f;
    f.h.backend->addAccount(QStringLiteral("short@example.com"), QStringLiteral("x"));
    f.fill(QStringLiteral("short@example.com"), QStringLiteral("x"));
    f.submit();
    EXPECT_EQ(f.signInRequests(), 1);
    EXPECT_EQ(f.h.auth->state().status(), AuthStatus::Authenticated);
}

TEST(LoginViewModel, UnreachableBackendShowsTheNoticeAndSendsNothing) {
    LoginFixture f;
    f.h.backend->injectFailure("GET", QStringLiteral("/health"), InjectedFailure::status(503, QJsonObject{}));
    QSignalSpy notices(f.vm.get(), &LoginViewModel::serversUnreachable);
    QSignalSpy loading(f.vm.get(), &LoginViewModel::loadingChanged);
    f.fill(QStringLiteral("ada@example.com"), QStringLiteral("pw-123456"));

    f.submit();

    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.first().at(0).toString(),
              QStringLiteral("Our servers are having trouble. Please try again in a few minutes."));
    EXPECT_EQ(notices.first().at(1).toString(), QStringLiteral("Follow the incident on Discord"));
    EXPECT_EQ(f.signInRequests(), 0);
    // No change at all, not on and off again: loading is left alone until the ping has succeeded.
    EXPECT_TRUE(loading.isEmpty());
    EXPECT_EQ(f.vm->email(), QStringLiteral("ada@example.com"));

    f.vm->openCommunity();
    EXPECT_EQ(f.opened, QStringList{QStringLiteral("https://discord.gg/tavix")});

    // The next try, with the backend back, goes through.
    f.h.backend->clearFailures();
    // The fields were kept, so nothing is typed again, and the login request sent now is the
    // first.
    f.submit();
    EXPECT_EQ(f.signInRequests(), 1);
}

TEST(LoginViewModel, ASecondSubmissionWhileOneRunsIsIgnored) {
    LoginFixture f;
    // The answer is held back so that the first request is still out while
    // the second submission comes.
    f.h.backend->injectFailure(
        "POST", QStringLiteral("/auth/login"),
        InjectedFailure::status(401, QJsonObject{{QStringLiteral("error"), QStringLiteral("held")}})
            .withDelay(std::chrono::milliseconds(1000)));
    f.fill(QStringLiteral("ada@example.com"), QStringLiteral("pw-123456"));

    auto first = f.vm->handleSubmit();
    // The ping goes out before the login, so the test waits for the login request itself before it
    // looks at loading.
    ASSERT_TRUE(SigninHarness::waitUntil([&] { return f.signInRequests() == 1; }));
    EXPECT_TRUE(f.vm->loading());
    auto second = f.vm->handleSubmit();
    // Ready at once: the second submission returned without waiting for the network.
    EXPECT_TRUE(second.isReady());
    f.vm->toggleMode();  // disabled while loading
    EXPECT_FALSE(f.vm->registrationMode());

    test::waitFor(first);
    EXPECT_EQ(f.signInRequests(), 1);
    EXPECT_FALSE(f.vm->loading());
    EXPECT_EQ(f.vm->error(), QStringLiteral("held"));
}

TEST(LoginViewModel, ModeSwitchClearsConfirmationAndErrorButKeepsTheFields) {
    LoginFixture f;
    f.vm->toggleMode();
    f.fill(QStringLiteral("new@example.com"), QStringLiteral("abcdefgh"), QStringLiteral("abcdefgx"));
    f.submit();
    ASSERT_EQ(f.vm->error(), QStringLiteral("Passwords do not match"));

    f.vm->toggleMode();
    EXPECT_FALSE(f.vm->registrationMode());
    EXPECT_EQ(f.vm->confirmation(), QString());
    EXPECT_EQ(f.vm->error(), QString());
    EXPECT_EQ(f.vm->email(), QStringLiteral("new@example.com"));
    EXPECT_EQ(f.vm->password(), QStringLiteral("abcdefgh"));
    // Going back to registration shows that the confirmation was emptied, not merely hidden by the
    // other mode.
    f.vm->toggleMode();
    EXPECT_EQ(f.vm->confirmation(), QString());
}

TEST(LoginViewModel, StrengthFollowsThePassword) {
    LoginFixture f;
    QSignalSpy changes(f.vm.get(), &LoginViewModel::passwordChanged);
    // Nine characters with a capital and a sign reach level 4 without a digit. Label and role
    // follow the password, with one passwordChanged for the whole change.
    f.vm->setPassword(QStringLiteral("abcdefgH!"));
    EXPECT_EQ(f.vm->passwordStrength(), 4);
    EXPECT_EQ(f.vm->strengthLabel(), QStringLiteral("Strong password"));
    EXPECT_EQ(f.vm->strengthRole(), QStringLiteral("success"));
    EXPECT_EQ(changes.size(), 1);
    EXPECT_TRUE(f.vm->obscure());
    f.vm->toggleObscure();
    EXPECT_FALSE(f.vm->obscure());
}

// Nothing is submitted here. The view model follows the account state, so a sign-in completed
// elsewhere also moves the page on.
TEST(LoginViewModel, AnySignInOfTheAccountNavigatesToProfiles) {
    LoginFixture f;
    QSignalSpy navigations(f.vm.get(), &LoginViewModel::navigate);
    auto completed = f.h.auth->setAuthenticated();
    test::waitFor(completed);
    ASSERT_EQ(navigations.size(), 1);
    EXPECT_EQ(navigations.first().first().toString(), QStringLiteral("/profiles"));
}

// An address is given, but a javascript: one does not count as a community link. The notice then
// comes with an empty action text.
TEST(LoginViewModel, NoticeHasNoActionWithoutACommunityAddress) {
    SigninHarness h;
    LoginDependencies deps;
    deps.auth = h.auth.get();
    deps.ping = []() -> QCoro::Task<bool> { co_return false; };
    deps.communityUrl = QStringLiteral("javascript:alert(1)");
    LoginViewModel vm(std::move(deps));
    QSignalSpy notices(&vm, &LoginViewModel::serversUnreachable);
    vm.setEmail(QStringLiteral("ada@example.com"));
    vm.setPassword(QStringLiteral("pw"));
    auto task = vm.handleSubmit();
    test::waitFor(task);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.first().at(1).toString(), QString());
    EXPECT_FALSE(vm.hasCommunityLink());
}

}  // namespace
}  // namespace tavix
