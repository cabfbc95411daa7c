#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tavix {

// Name and version of the program for QML, from the host's package information
// (or the build's own stamp when no host registered one, as in QML tests).
class AppInfo : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)
public:
    using QObject::QObject;

    QString name() const;
    QString version() const;
};

}  // namespace tavix
