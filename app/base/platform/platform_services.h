#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

// Interfaces of the platform services the host registers (see PlatformRegistry).
// They are plain abstract classes so that one binary can implement them and
// another use them; each implementation is a QObject that lists its interface
// in Q_INTERFACES.

namespace tavix {

class ConnectivityService {
public:
    virtual ~ConnectivityService() = default;
    virtual bool isOnline() const = 0;
    // Calls `onChange` with the new state while `context` lives.
    virtual void subscribe(QObject* context, std::function<void(bool online)> onChange) = 0;
};

class PackageInfoService {
public:
    virtual ~PackageInfoService() = default;
    virtual QString appName() const = 0;
    virtual QString packageName() const = 0;
    virtual QString version() const = 0;
    virtual QString buildNumber() const = 0;
};

class UrlOpenerService {
public:
    virtual ~UrlOpenerService() = default;
    // Opens the address in the user's browser; false when nothing could open it.
    virtual bool openUrl(const QUrl& url) = 0;
};

class ClipboardService {
public:
    virtual ~ClipboardService() = default;
    virtual void setText(const QString& text) = 0;
    virtual QString text() const = 0;
};

class WakeLockService {
public:
    virtual ~WakeLockService() = default;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
};

}  // namespace tavix

Q_DECLARE_INTERFACE(tavix::ConnectivityService, "app.tavix.ConnectivityService/1")
Q_DECLARE_INTERFACE(tavix::PackageInfoService, "app.tavix.PackageInfoService/1")
Q_DECLARE_INTERFACE(tavix::UrlOpenerService, "app.tavix.UrlOpenerService/1")
Q_DECLARE_INTERFACE(tavix::ClipboardService, "app.tavix.ClipboardService/1")
Q_DECLARE_INTERFACE(tavix::WakeLockService, "app.tavix.WakeLockService/1")
