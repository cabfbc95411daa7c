#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

class QJSEngine;
class QQmlEngine;

namespace tavix {

// The avatar rules for QML: what a value draws (a picture address or a
// legacy option), the tile colours and the chooser's styles, seeds and keys.
class ProfileAvatarsQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ProfileAvatars)
    QML_SINGLETON
    Q_PROPERTY(QStringList styles READ styles CONSTANT)
    Q_PROPERTY(QStringList seeds READ seeds CONSTANT)
    Q_PROPERTY(QString defaultValue READ defaultValue CONSTANT)
public:
    using QObject::QObject;

    static ProfileAvatarsQml* create(QQmlEngine* engine, QJSEngine*);

    QStringList styles() const;
    QStringList seeds() const;
    QString defaultValue() const;
    Q_INVOKABLE QString styleName(const QString& style) const;
    // "image://avatar/…" for a drawn avatar when `baseUrl` is set; "" when the
    // value is drawn as its legacy option.
    Q_INVOKABLE QString imageSource(const QString& value, const QString& baseUrl) const;
    Q_INVOKABLE QString pickerImageSource(const QString& style, const QString& seed,
                                          const QString& baseUrl) const;
    // {icon, color} of the value's option (the name's when the value is none).
    Q_INVOKABLE QVariantMap option(const QString& value, const QString& name) const;
    Q_INVOKABLE QString tileColor(const QString& value, const QString& name, bool kids) const;
    Q_INVOKABLE QString makeId(const QString& style, const QString& seed) const;
    Q_INVOKABLE int initialStyleIndex(const QString& value) const;
    // {consumed, target (-1: none)} for Qt.Key_Left/Right/Up/Down on cell `index`.
    Q_INVOKABLE QVariantMap gridMove(int index, int key) const;
};

}  // namespace tavix
