#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace tavix {

class HttpClient;

// Confirms, for the signed-in account, the code a TV shows on its sign-in
// page, which signs that TV in to this account.
//
// A code that arrived in a link (the page's "code" parameter) was chosen by
// whoever made the link, possibly for a TV that is not the user's: before such
// a code is sent, the page asks (approvalPending) and sends only after
// approveLink(). A code the user typed or changed is sent at once.
class DeviceLinkViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(bool approvalPending READ approvalPending NOTIFY stateChanged)
public:
    // The field takes at most this many characters.
    static constexpr int kMaxCodeLength = 6;

    DeviceLinkViewModel(std::shared_ptr<HttpClient> api, std::optional<QString> linkCode,
                        QObject* parent = nullptr);
    ~DeviceLinkViewModel() override;

    QString code() const { return m_code; }
    void setCode(const QString& code);
    bool loading() const { return m_loading; }
    QString error() const { return m_error; }
    bool approvalPending() const { return m_approvalPending; }

    // Four to six capital letters or digits.
    static bool isWellFormed(const QString& code);

    // The Confirm button and the field's Enter.
    Q_INVOKABLE void confirm();
    Q_INVOKABLE void approveLink();
    Q_INVOKABLE void declineLink();
    QCoro::Task<void> confirmCode();

Q_SIGNALS:
    void codeChanged();
    void stateChanged();
    // The TV is signed in: show `message` and close the page.
    void linked(const QString& message);

private:
    void setError(const QString& error);

    std::shared_ptr<HttpClient> m_api;
    QString m_code;
    // The code as the link gave it, until the user approves it.
    QString m_linkCode;
    bool m_loading = false;
    bool m_approvalPending = false;
    QString m_error;
};

}  // namespace tavix
