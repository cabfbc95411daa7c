#pragma once

#include <QStringList>
#include <memory>
#include <optional>

#include "base/state/providers.h"
#include "core/signin/announcement_banner_model.h"
#include "core/signin/announcement_notifier.h"
#include "core/signin/device_link_view_model.h"
#include "core/signin/dismissed_announcement_hash_notifier.h"
#include "core/signin/login_view_model.h"
#include "core/signin/tv_login_view_model.h"
#include "core/signin/web_link.h"

namespace tavix {

// The backend's announcement for the run: fetched on first read and again
// whenever the account's sign-in status changes; refresh() it on each return
// to the foreground.
extern const NotifierProvider<AnnouncementNotifier> announcementProvider;
// The fingerprint of the last dismissed announcement (read on first use).
extern const NotifierProvider<DismissedAnnouncementHashNotifier> dismissedAnnouncementHashProvider;
// The poster addresses behind the sign-in pages, fetched once per run; the
// empty list when the backend has none or cannot be reached.
extern const Provider<QStringList> showcasePostersProvider;

// The host's browser opener (nothing is opened when the host registered none).
UrlOpener platformUrlOpener();

// The view models of the sign-in pages, wired to the container's services.
// `communityUrl` is where the "servers are having trouble" notice leads.
std::unique_ptr<LoginViewModel> makeLoginViewModel(ProviderContainer& container, const QString& communityUrl,
                                                   QObject* parent = nullptr);
std::unique_ptr<TvLoginViewModel> makeTvLoginViewModel(ProviderContainer& container,
                                                       QObject* parent = nullptr);
// `linkCode`: the "code" query parameter of "/link-device", when present.
std::unique_ptr<DeviceLinkViewModel> makeDeviceLinkViewModel(ProviderContainer& container,
                                                             std::optional<QString> linkCode,
                                                             QObject* parent = nullptr);
std::unique_ptr<AnnouncementBannerModel> makeAnnouncementBannerModel(ProviderContainer& container,
                                                                     bool loginPagesOnly,
                                                                     QObject* parent = nullptr);

}  // namespace tavix
