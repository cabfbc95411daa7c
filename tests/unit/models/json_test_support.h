#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace tavix::test {

// A JSON object from its text; an unparsable text is a fault of the test itself.
inline QJsonObject jsonObject(const char* text) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qFatal("bad JSON in test: %s", text);
    }
    return document.object();
}

}  // namespace tavix::test
