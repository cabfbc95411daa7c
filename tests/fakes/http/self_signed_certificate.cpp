/*
 * Runs the `openssl` command in a temporary folder, then loads the two PEM files it wrote into
 * Qt's certificate and key types. Both are read before make() returns, because the folder and its
 * files are deleted with the local QTemporaryDir.
 */
#include "fakes/http/self_signed_certificate.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace tavix::fakes {

namespace {

// An unreadable file gives empty bytes, from which Qt builds a null certificate or key; make()
// turns that into no result.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

std::optional<SelfSignedCertificate> SelfSignedCertificate::make(const QString& commonName) {
    QTemporaryDir folder;
    if (!folder.isValid())
        return std::nullopt;
    const QString keyPath = folder.filePath(QStringLiteral("key.pem"));
    const QString certificatePath = folder.filePath(QStringLiteral("certificate.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"), keyPath,
                   QStringLiteral("-out"), certificatePath, QStringLiteral("-days"), QStringLiteral("2"),
                   QStringLiteral("-subj"), QStringLiteral("/CN=") + commonName});
    // This also covers a command that could not be started, since waitForFinished() then returns
    // false. The limit is one minute.
    if (!openssl.waitForFinished(60'000) || openssl.exitStatus() != QProcess::NormalExit ||
        openssl.exitCode() != 0)
        return std::nullopt;
    SelfSignedCertificate made{QSslCertificate(readAll(certificatePath), QSsl::Pem),
                               QSslKey(readAll(keyPath), QSsl::Rsa, QSsl::Pem)};
    if (made.certificate.isNull() || made.key.isNull())
        return std::nullopt;
    return made;
}

}  // namespace tavix::fakes
