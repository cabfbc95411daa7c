#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace tavix {

// Where crash events go, read from the crash-report setting: an address of
// the form scheme://PUBLIC_KEY@host[:port][/path]/PROJECT, the key being 32
// hexadecimal digits and the project a number.
class CrashReportDsn {
public:
    // None for anything else (only http and https are accepted).
    static std::optional<CrashReportDsn> parse(const QString& text);

    // scheme://host[:port][/path]/api/PROJECT/store/ (no key in it).
    const QUrl& storeUrl() const { return m_storeUrl; }
    const QString& publicKey() const { return m_publicKey; }
    const QString& projectId() const { return m_projectId; }

private:
    QUrl m_storeUrl;
    QString m_publicKey;
    QString m_projectId;
};

}  // namespace tavix
