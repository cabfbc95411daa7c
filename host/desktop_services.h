#pragma once

#include <QObject>

#include "base/platform/platform_services.h"

namespace tavix::host {

// Opens web addresses (http, https) with the desktop's default handler;
// refuses every other scheme.
class DesktopUrlOpener : public QObject, public UrlOpenerService {
    Q_OBJECT
    Q_INTERFACES(tavix::UrlOpenerService)
public:
    bool openUrl(const QUrl& url) override;
};

class SystemClipboard : public QObject, public ClipboardService {
    Q_OBJECT
    Q_INTERFACES(tavix::ClipboardService)
public:
    void setText(const QString& text) override;
    QString text() const override;
};

// Keeps the display awake through the freedesktop screen-saver service on the
// session bus; without a bus it does nothing.
class ScreenSaverWakeLock : public QObject, public WakeLockService {
    Q_OBJECT
    Q_INTERFACES(tavix::WakeLockService)
public:
    ~ScreenSaverWakeLock() override;
    void setEnabled(bool enabled) override;
    bool isEnabled() const override { return m_cookie != 0; }

private:
    uint m_cookie = 0;
};

}  // namespace tavix::host
