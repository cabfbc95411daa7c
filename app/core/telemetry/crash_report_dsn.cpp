/*
 * Checks the crash-report setting part by part and derives the address events are posted to; the
 * first failed check gives none.
 */
#include "crash_report_dsn.h"

#include <QRegularExpression>

namespace tavix {

std::optional<CrashReportDsn> CrashReportDsn::parse(const QString& text) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    static const QRegularExpression key(QStringLiteral("^[0-9a-fA-F]{32}$"));
    if (!key.match(url.userName()).hasMatch())
        return std::nullopt;
    QString path = url.path();
    // Trailing slashes go first, so a path ending in /42/ still yields project 42.
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    if (cut < 0)
        return std::nullopt;
    const QString project = path.mid(cut + 1);
    static const QRegularExpression number(QStringLiteral("^[0-9]+$"));
    if (!number.match(project).hasMatch())
        return std::nullopt;

    CrashReportDsn dsn;
    dsn.m_publicKey = url.userName();
    dsn.m_projectId = project;
    // Built up from chosen parts, so key, query and fragment stay out. The path /errors/42 becomes
    // /errors/api/42/store/; an unset port is -1 and stays unset.
    QUrl store;
    store.setScheme(scheme);
    store.setHost(url.host());
    store.setPort(url.port());
    store.setPath(path.left(cut) + QStringLiteral("/api/") + project + QStringLiteral("/store/"));
    dsn.m_storeUrl = store;
    return dsn;
}

}  // namespace tavix
