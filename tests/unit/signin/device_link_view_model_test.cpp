/*
 * Runs DeviceLinkViewModel through a backend client against a FakeBackend and checks what the
 * phone's user sees and what the backend received. LinkFixture signs the phone in by storing
 * tokens, has the backend issue a TV code and builds the view model. The tests set a code, run
 * confirmCode() and compare error, loading and the linked signal with the confirm paths the
 * backend recorded. An unchanged code from a link needs approveLink() before a request goes out.
 */
#include <gtest/gtest.h>
#include <QSignalSpy>

#include "core/signin/device_link_view_model.h"
#include "signin_harness.h"
#include "wait_for.h"

namespace tavix {
namespace {

using fakes::BackendRequest;
using fakes::FakeBackend;
using fakes::FakeResponse;
using fakes::InjectedFailure;
using test::SigninHarness;
using namespace std::chrono_literals;

// A signed-in phone confirming the code of a TV that asked for one.
struct LinkFixture {
    // The link code has to be given before tvCode exists, so a test that wants the issued code in
    // the link builds a second view model afterwards. Tokens are saved and waited for first; with
    // none stored, a confirmation ends in "Failed to link TV".
    explicit LinkFixture(std::optional<QString> linkCode = std::nullopt) {
        const auto tokens = h.backend->issueTokens(h.accountId);
        auto saving = h.tokens->saveTokens(tokens.accessToken, tokens.refreshToken);
        test::waitFor(saving);
        tvCode = h.backend->issueDeviceCode();
        vm = std::make_unique<DeviceLinkViewModel>(h.client, std::move(linkCode));
    }

    void confirm() {
        auto task = vm->confirmCode();
        test::waitFor(task);
    }

    // Keeps the order of arrival. A request is listed as soon as the backend has it, even while
    // its answer is held back.
    QStringList confirmPaths() const {
        QStringList paths;
        for (const auto& request : h.backend->server().requests()) {
            if (request.path.startsWith(QLatin1String("/api/auth/device/confirm/")))
                paths << request.path;
        }
        return paths;
    }

    SigninHarness h;
    QString tvCode;
    std::unique_ptr<DeviceLinkViewModel> vm;
};

TEST(DeviceLinkViewModel, TypedCodeIsTrimmedUpperCasedAndConfirmed) {
    LinkFixture f;
    QSignalSpy linked(f.vm.get(), &DeviceLinkViewModel::linked);
    f.vm->setCode(QStringLiteral("  ") + f.tvCode.toLower() + QStringLiteral(" "));

    f.confirm();

    EXPECT_EQ(f.confirmPaths(), QStringList{QStringLiteral("/api/auth/device/confirm/") + f.tvCode});
    EXPECT_EQ(f.h.backend->deviceCodeStatus(f.tvCode), FakeBackend::DeviceCodeStatus::Confirmed);
    ASSERT_EQ(linked.size(), 1);
    EXPECT_EQ(linked.first().first().toString(), QStringLiteral("TV linked successfully!"));
    EXPECT_TRUE(f.vm->loading());  // the page closes with the ring on
    EXPECT_EQ(f.vm->error(), QString());
}

// A blank field shows no error, while a wrong length or character gets the not-found text without
// asking the backend. The code becomes the last part of the request path, so "../x" has to stop
// here.
TEST(DeviceLinkViewModel, MalformedCodesAreRefusedLocally) {
    const struct {
        const char* code;
        const char* expected;
    } cases[] = {
        {"", ""},
        {"   ", ""},
        {"ABC", "Code not found or expired"},
        {"ABCDEFG", "Code not found or expired"},
        {"AB-12", "Code not found or expired"},
        {"ÄBC12", "Code not found or expired"},
        {"../x", "Code not found or expired"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        LinkFixture f;
        f.vm->setCode(QString::fromUtf8(c.code));
        f.confirm();
        EXPECT_EQ(f.vm->error(), QString::fromUtf8(c.expected));
        EXPECT_TRUE(f.confirmPaths().isEmpty());
        EXPECT_FALSE(f.vm->loading());
    }
}

// An unknown or expired code gets its own text; a 500, a lost reply and missing tokens share the
// general one. The typed code stays in the field for another try.
TEST(DeviceLinkViewModel, FailuresShowTheirMessageAndKeepTheCode) {
    const struct {
        const char* name;
        std::function<void(LinkFixture&)> arrange;
        const char* expected;
    } cases[] = {
        {"unknown code", [](LinkFixture& f) { f.vm->setCode(QStringLiteral("ZZZZ99")); },
         "Code not found or expired"},
        {"expired code",
         [](LinkFixture& f) {
             f.h.backend->expireDeviceCode(f.tvCode);
             f.vm->setCode(f.tvCode);
         },
         "Code not found or expired"},
        {"server error",
         [](LinkFixture& f) {
             // The failure is keyed by route pattern, without the /api prefix, so it applies to
             // whatever code was issued.
             f.h.backend->injectFailure("POST", QStringLiteral("/auth/device/confirm/{code}"),
                                        InjectedFailure::status(500));
             f.vm->setCode(f.tvCode);
         },
         "Failed to link TV"},
        {"no reply",
         [](LinkFixture& f) {
             f.h.backend->injectFailure("POST", QStringLiteral("/auth/device/confirm/{code}"),
                                        InjectedFailure::dropped());
             f.vm->setCode(f.tvCode);
         },
         "Failed to link TV"},
        {"signed out",
         [](LinkFixture& f) {
             auto clearing = f.h.tokens->clearAuth();
             test::waitFor(clearing);
             f.vm->setCode(f.tvCode);
         },
         "Failed to link TV"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LinkFixture f;
        QSignalSpy linked(f.vm.get(), &DeviceLinkViewModel::linked);
        c.arrange(f);
        const QString typed = f.vm->code();
        f.confirm();
        EXPECT_EQ(f.vm->error(), QString::fromUtf8(c.expected));
        EXPECT_FALSE(f.vm->loading());
        EXPECT_EQ(f.vm->code(), typed);
        EXPECT_TRUE(linked.isEmpty());
    }
}

// Fails every request before it is sent with something that is not a
// request error.
class ThrowingInterceptor : public Interceptor {
public:
    // The co_return is never reached, but it makes this function a coroutine. The exception is
    // then kept in the task and thrown where the task is awaited, not at the call itself.
    QCoro::Task<HookResult> onRequest(HttpRequest&) override {
        throw std::runtime_error("no localisation");
        co_return HookResult::next();
    }
};

TEST(DeviceLinkViewModel, AFailureOutsideTheRequestStillEndsTheSpinner) {
    LinkFixture f;
    // rebuildClient() swaps the harness's client, but the fixture's view model was given the old
    // one, so a new one has to be built afterwards.
    f.h.rebuildClient({std::make_shared<ThrowingInterceptor>()});
    f.vm = std::make_unique<DeviceLinkViewModel>(f.h.client, std::nullopt);
    f.vm->setCode(f.tvCode);
    f.confirm();
    EXPECT_FALSE(f.vm->loading());
    EXPECT_EQ(f.vm->error(), QStringLiteral("Failed to link TV"));
}

TEST(DeviceLinkViewModel, ACodeFromALinkIsSentOnlyAfterTheUserApproves) {
    LinkFixture f(QStringLiteral("placeholder"));
    f.vm = std::make_unique<DeviceLinkViewModel>(f.h.client, f.tvCode.toLower());
    QSignalSpy linked(f.vm.get(), &DeviceLinkViewModel::linked);
    EXPECT_EQ(f.vm->code(), f.tvCode.toLower());
    EXPECT_FALSE(f.vm->approvalPending());

    // A link code is shown as it came, but confirming it just raises the question. Declining takes
    // the question back and sends nothing, so the next confirm asks again.
    f.confirm();
    EXPECT_TRUE(f.vm->approvalPending());
    EXPECT_TRUE(f.confirmPaths().isEmpty());

    f.vm->declineLink();
    EXPECT_FALSE(f.vm->approvalPending());
    f.confirm();
    EXPECT_TRUE(f.vm->approvalPending());
    EXPECT_TRUE(f.confirmPaths().isEmpty());

    f.vm->approveLink();
    ASSERT_TRUE(SigninHarness::waitUntil([&] { return !linked.isEmpty(); }));
    EXPECT_EQ(f.confirmPaths().size(), 1);
    EXPECT_EQ(f.h.backend->deviceCodeStatus(f.tvCode), FakeBackend::DeviceCodeStatus::Confirmed);
}

TEST(DeviceLinkViewModel, ACodeTheUserChangedIsSentAtOnce) {
    LinkFixture f;
    f.vm = std::make_unique<DeviceLinkViewModel>(f.h.client, QStringLiteral("AAAA11"));
    f.vm->setCode(f.tvCode);
    f.confirm();
    EXPECT_FALSE(f.vm->approvalPending());
    EXPECT_EQ(f.confirmPaths().size(), 1);
}

// This seven-character code is dropped whole, not cut to its first six.
TEST(DeviceLinkViewModel, ALinkCodeLongerThanTheFieldIsNotFilledIn) {
    LinkFixture f;
    DeviceLinkViewModel vm(f.h.client, QStringLiteral("ABCDEFG"));
    EXPECT_EQ(vm.code(), QString());
}

TEST(DeviceLinkViewModel, NoSecondConfirmationWhileOneIsOut) {
    LinkFixture f;
    f.h.backend->injectFailure(
        "POST", QStringLiteral("/auth/device/confirm/{code}"),
        InjectedFailure::status(404, QJsonObject{{QStringLiteral("error"), QStringLiteral("x")}})
            .withDelay(1000ms));
    f.vm->setCode(f.tvCode);
    // QCoro tasks start at the call, so this one is under way before anything waits for it. The
    // one-second delay keeps it open while the second call comes.
    auto first = f.vm->confirmCode();
    ASSERT_TRUE(SigninHarness::waitUntil([&] { return f.confirmPaths().size() == 1; }));
    EXPECT_TRUE(f.vm->loading());
    auto second = f.vm->confirmCode();
    EXPECT_TRUE(second.isReady());
    test::waitFor(first);
    EXPECT_EQ(f.confirmPaths().size(), 1);
    // The server's own text, "x", is not shown for a 404.
    EXPECT_EQ(f.vm->error(), QStringLiteral("Code not found or expired"));
}

}  // namespace
}  // namespace tavix
