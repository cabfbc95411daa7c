#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariant>

#include "core/widgets/error_state_look.h"

namespace tavix {

// ErrorStateType and the texts and icons of the error view for QML. View
// models hand an error's description (ErrorStateLook::toVariantMap, or
// describe() below) to ErrorState.apiError.
class ErrorStates : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    enum Type {
        Custom = static_cast<int>(ErrorStateType::Custom),
        Network = static_cast<int>(ErrorStateType::Network),
        Generic = static_cast<int>(ErrorStateType::Generic),
        Server = static_cast<int>(ErrorStateType::Server),
        Timeout = static_cast<int>(ErrorStateType::Timeout),
        Maintenance = static_cast<int>(ErrorStateType::Maintenance),
        RateLimited = static_cast<int>(ErrorStateType::RateLimited),
        Auth = static_cast<int>(ErrorStateType::Auth),
    };
    Q_ENUM(Type)

    using QObject::QObject;

    Q_INVOKABLE QString defaultText(int type) const;
    Q_INVOKABLE QString icon(int type) const;
    // "Retry", or the countdown label when `countdownSeconds` is 0 or more.
    Q_INVOKABLE QString retryLabel(int countdownSeconds = -1) const;
    Q_INVOKABLE QString logOutLabel() const;
    // The description of a backend failure from its kind name ("network",
    // "rateLimited", …, as apiErrorKindName gives) and its backend text.
    Q_INVOKABLE QVariantMap describe(const QString& kindName, const QString& backendText = QString()) const;
};

}  // namespace tavix
