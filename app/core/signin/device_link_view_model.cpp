/*
 * Sends a TV's code to the backend and reports the outcome as page state or through linked().
 * Every attempt runs through confirmCode(), which normalises the code, rejects a malformed one
 * without a request and stops for approval when it equals the code from the link. approveLink()
 * forgets the link code and runs the same path again; declineLink() keeps it, so confirming it
 * later asks again.
 */
#include "core/signin/device_link_view_model.h"

#include <QPointer>
#include <QRegularExpression>
#include <QUrl>

#include "base/async/spawn.h"
#include "base/logging/console_log.h"
#include "core/api/http_client.h"
#include "core/api/path_segment.h"
#include "core/api/request_error.h"
#include "core/signin/signin_texts.h"

namespace tavix {

namespace {
QString normalised(const QString& code) {
    return code.trimmed().toUpper();
}
}  // namespace

DeviceLinkViewModel::DeviceLinkViewModel(std::shared_ptr<HttpClient> api, std::optional<QString> linkCode,
                                         QObject* parent)
    : QObject(parent), m_api(std::move(api)) {
    // A link code longer than the field would show cut short; such a code is
    // malformed anyway, so the field starts empty instead.
    if (linkCode && linkCode->size() <= kMaxCodeLength) {
        m_code = *linkCode;
        // The field keeps the code as given, but the comparison copy is normalised: "ab12" is held
        // here as "AB12".
        m_linkCode = normalised(*linkCode);
    }
}

DeviceLinkViewModel::~DeviceLinkViewModel() = default;

void DeviceLinkViewModel::setCode(const QString& code) {
    if (code == m_code)
        return;
    m_code = code;
    Q_EMIT codeChanged();
}

bool DeviceLinkViewModel::isWellFormed(const QString& code) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Z0-9]{4,6}$"));
    return pattern.match(code).hasMatch();
}

void DeviceLinkViewModel::confirm() {
    spawn(confirmCode(), QStringLiteral("device link"));
}

void DeviceLinkViewModel::approveLink() {
    if (!m_approvalPending)
        return;
    m_approvalPending = false;
    // Must come before confirm(), or confirmCode() would match the link code again and ask once
    // more instead of sending.
    m_linkCode.clear();
    Q_EMIT stateChanged();
    confirm();
}

void DeviceLinkViewModel::declineLink() {
    if (!m_approvalPending)
        return;
    m_approvalPending = false;
    Q_EMIT stateChanged();
}

QCoro::Task<void> DeviceLinkViewModel::confirmCode() {
    // Also blocks a further attempt after success, since loading is then never reset.
    if (m_loading)
        co_return;
    const QString code = normalised(m_code);
    if (code.isEmpty())
        co_return;
    if (!isWellFormed(code)) {
        setError(signin_texts::codeNotFound());
        co_return;
    }
    if (!m_linkCode.isEmpty() && code == m_linkCode) {
        m_approvalPending = true;
        Q_EMIT stateChanged();
        co_return;
    }

    m_loading = true;
    // Withdraws a question still open for the link code when the user has since typed another one.
    m_approvalPending = false;
    m_error.clear();
    Q_EMIT stateChanged();

    QPointer<DeviceLinkViewModel> self(this);
    // This copy keeps the client alive through the request even if the view model is destroyed.
    auto api = m_api;
    QString failure;
    try {
        const QString path = QStringLiteral("/auth/device/confirm/") + pathSegment(code);
        auto request = api->post(path);
        co_await request;
    } catch (const RequestError& error) {
        failure = error.status() == 404 ? signin_texts::codeNotFound() : signin_texts::linkFailed();
    } catch (...) {
        // Not a request failure, yet the page must not keep spinning.
        diagWarning("signin") << "device link failed outside the request";
        failure = signin_texts::linkFailed();
    }
    // The page may have closed during the wait, so the outcome stays in a local until this test.
    if (!self)
        co_return;
    if (!failure.isEmpty()) {
        m_loading = false;
        setError(failure);
        co_return;
    }
    // Loading stays set while the page closes.
    Q_EMIT linked(signin_texts::linkSucceeded());
}

void DeviceLinkViewModel::setError(const QString& error) {
    m_error = error;
    Q_EMIT stateChanged();
}

}  // namespace tavix
