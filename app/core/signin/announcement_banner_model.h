#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include "core/signin/announcement_info.h"
#include "core/signin/web_link.h"

namespace tavix {

class AnnouncementNotifier;
class DismissedAnnouncementHashNotifier;

// What one announcement banner shows: whether it is up, its text, style and
// call to action, and what its buttons do. The page that holds the banner
// passes the current route path; a banner for the sign-in pages shows only on
// "/login" and "/tv-login".
class AnnouncementBannerModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool loginPagesOnly READ loginPagesOnly WRITE setLoginPagesOnly NOTIFY changed)
    Q_PROPERTY(QString routePath READ routePath WRITE setRoutePath NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    // "danger", "warning" or "primary": the theme colour of the accent.
    Q_PROPERTY(QString accent READ accent NOTIFY changed)
    // "priority_high", "warning" or "info".
    Q_PROPERTY(QString icon READ icon NOTIFY changed)
    Q_PROPERTY(bool hasCta READ hasCta NOTIFY changed)
    Q_PROPERTY(QString ctaLabel READ ctaLabel NOTIFY changed)
    Q_PROPERTY(QString dismissLabel READ dismissLabel CONSTANT)
public:
    AnnouncementBannerModel(AnnouncementNotifier* announcement, DismissedAnnouncementHashNotifier* dismissed,
                            UrlOpener openUrl, QObject* parent = nullptr);

    bool loginPagesOnly() const { return m_loginPagesOnly; }
    void setLoginPagesOnly(bool only);
    QString routePath() const { return m_routePath; }
    // An empty path is not recorded: the last known one stays.
    void setRoutePath(const QString& path);

    bool shown() const;
    QString message() const;
    QString accent() const;
    QString icon() const;
    bool hasCta() const;
    QString ctaLabel() const;
    // The same in every language.
    QString dismissLabel() const { return QStringLiteral("Dismiss"); }

    // The accent and icon of a severity; the comparison is exact.
    static QString accentFor(const QString& severity);
    static QString iconFor(const QString& severity);

    Q_INVOKABLE void dismiss();
    // Opens the call-to-action address when it is a web address, then dismisses.
    Q_INVOKABLE void openCta();
    QCoro::Task<void> dismissShown();

Q_SIGNALS:
    void changed();

private:
    const AnnouncementInfo* current() const;

    QPointer<AnnouncementNotifier> m_announcement;
    QPointer<DismissedAnnouncementHashNotifier> m_dismissed;
    UrlOpener m_openUrl;
    bool m_loginPagesOnly = false;
    QString m_routePath;
};

}  // namespace tavix
