/*
 * Turns a JSON literal into an object, empty if the text is not one.
 */
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace tavix::test {

inline QJsonObject parseObject(const char* json) {
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

}  // namespace tavix::test
