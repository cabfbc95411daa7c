#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include <qcoro/qcorotask.h>

namespace tavix {

// What the first-run notice works with.
struct DisclaimerDependencies {
    // Stores the acceptance on this device; false (or a throw) when it could
    // not be kept.
    std::function<QCoro::Task<bool>()> storeAcceptance;
    // Makes the router's flag read the stored value again, and ends once it
    // has.
    std::function<QCoro::Task<void>()> reloadFlag;
};

// The first-run notice: one action that records the acceptance and then
// leads on to sign-in (the router decides the final page from there).
class DisclaimerViewModel : public QObject {
    Q_OBJECT
public:
    static constexpr auto kNextLocation = "/login";

    explicit DisclaimerViewModel(DisclaimerDependencies deps, QObject* parent = nullptr);

    // The button. It stays enabled: a second press repeats the same steps.
    Q_INVOKABLE void accept();

    // Stores, re-reads the flag, then asks for sign-in while the model (and so
    // its page) still exists. A failed store ends the press without
    // navigation.
    QCoro::Task<void> handleAccept();

Q_SIGNALS:
    // Replace the current location with `path`.
    void navigate(const QString& path);

private:
    DisclaimerDependencies m_deps;
};

}  // namespace tavix
