#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariant>

namespace tavix {

// What tells two entries of a view's list apart in script: a channel handed
// over as a ChannelValue is opaque there, and two conversions of one value
// are never the same object.
class ListItemKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // The channel's id for a ChannelValue; the "id" field of a plain record;
    // empty for anything else.
    Q_INVOKABLE static QString keyOf(const QVariant& item);
};

}  // namespace tavix
