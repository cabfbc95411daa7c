/*
 * Derives what a banner shows from two notifiers, one with the fetched announcement and one with
 * the fingerprint last dismissed, and keeps no copy of either. A change in a notifier, the route
 * path or the page filter emits changed(), after which the getters compute their values anew. A
 * dismissal runs the other way: it hands the current announcement's fingerprint to the dismissal
 * notifier, whose new state then makes shown() false.
 */
#include "core/signin/announcement_banner_model.h"

#include "base/async/spawn.h"
#include "core/signin/announcement_notifier.h"
#include "core/signin/dismissed_announcement_hash_notifier.h"

namespace tavix {

AnnouncementBannerModel::AnnouncementBannerModel(AnnouncementNotifier* announcement,
                                                 DismissedAnnouncementHashNotifier* dismissed,
                                                 UrlOpener openUrl, QObject* parent)
    : QObject(parent), m_announcement(announcement), m_dismissed(dismissed), m_openUrl(std::move(openUrl)) {
    if (m_announcement)
        connect(m_announcement.data(), &NotifierBase::changed, this, &AnnouncementBannerModel::changed);
    if (m_dismissed)
        connect(m_dismissed.data(), &NotifierBase::changed, this, &AnnouncementBannerModel::changed);
}

void AnnouncementBannerModel::setLoginPagesOnly(bool only) {
    if (only == m_loginPagesOnly)
        return;
    m_loginPagesOnly = only;
    Q_EMIT changed();
}

void AnnouncementBannerModel::setRoutePath(const QString& path) {
    if (path.isEmpty() || path == m_routePath)
        return;
    m_routePath = path;
    Q_EMIT changed();
}

const AnnouncementInfo* AnnouncementBannerModel::current() const {
    if (!m_announcement || !m_announcement->state().loaded || !m_announcement->state().info)
        return nullptr;
    // The pointer leads into the notifier's state, so callers read it at once and do not hold it
    // across a co_await.
    return &*m_announcement->state().info;
}

bool AnnouncementBannerModel::shown() const {
    // The comparison is exact: with the filter on, "/login/" or a path not yet set keeps the
    // banner hidden.
    if (m_loginPagesOnly && m_routePath != QLatin1String("/login") &&
        m_routePath != QLatin1String("/tv-login"))
        return false;
    // Until the stored fingerprint has been read, an announcement dismissed in an earlier run
    // cannot be told from a new one and would flash up.
    if (!m_dismissed || !m_dismissed->state().loaded)
        return false;
    const AnnouncementInfo* info = current();
    if (!info)
        return false;
    // With nothing dismissed the optional is empty and differs from every text, so the banner
    // shows.
    return m_dismissed->state().fingerprint != info->fingerprint();
}

QString AnnouncementBannerModel::message() const {
    const AnnouncementInfo* info = current();
    return info ? info->message() : QString();
}

QString AnnouncementBannerModel::accent() const {
    const AnnouncementInfo* info = current();
    // Without an announcement the severity is empty, which maps to "primary".
    return accentFor(info ? info->severity() : QString());
}

QString AnnouncementBannerModel::icon() const {
    const AnnouncementInfo* info = current();
    return iconFor(info ? info->severity() : QString());
}

bool AnnouncementBannerModel::hasCta() const {
    const AnnouncementInfo* info = current();
    return info && info->hasCta();
}

QString AnnouncementBannerModel::ctaLabel() const {
    const AnnouncementInfo* info = current();
    return info && info->hasCta() ? *info->ctaLabel() : QString();
}

QString AnnouncementBannerModel::accentFor(const QString& severity) {
    if (severity == QLatin1String("critical"))
        return QStringLiteral("danger");
    if (severity == QLatin1String("warning"))
        return QStringLiteral("warning");
    return QStringLiteral("primary");
}

QString AnnouncementBannerModel::iconFor(const QString& severity) {
    if (severity == QLatin1String("critical"))
        return QStringLiteral("priority_high");
    if (severity == QLatin1String("warning"))
        return QStringLiteral("warning");
    return QStringLiteral("info");
}

void AnnouncementBannerModel::dismiss() {
    spawn(dismissShown(), QStringLiteral("announcement dismissal"));
}

void AnnouncementBannerModel::openCta() {
    const AnnouncementInfo* info = current();
    if (info && info->hasCta())
        openWebAddress(m_openUrl, *info->ctaUrl());
    // Runs whether or not there was an address to open.
    dismiss();
}

QCoro::Task<void> AnnouncementBannerModel::dismissShown() {
    const AnnouncementInfo* info = current();
    QPointer<DismissedAnnouncementHashNotifier> dismissed = m_dismissed;
    if (!info || !dismissed)
        co_return;
    // The fingerprint is computed before the wait, so a refresh that replaces the announcement
    // meanwhile does not change which one is dismissed.
    auto storing = dismissed->dismiss(info->fingerprint());
    co_await storing;
}

}  // namespace tavix
