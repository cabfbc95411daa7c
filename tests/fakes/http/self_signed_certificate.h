#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <optional>

namespace tavix::fakes {

// A throwaway certificate signed by its own key, made at run time by the
// `openssl` command (nothing secret is kept in the source tree). No system
// trusts it, and it names `commonName`, not the loopback address a test
// server listens on. None when `openssl` is missing or fails.
struct SelfSignedCertificate {
    QSslCertificate certificate;
    QSslKey key;

    static std::optional<SelfSignedCertificate> make(
        const QString& commonName = QStringLiteral("tavix-test.invalid"));
};

}  // namespace tavix::fakes
