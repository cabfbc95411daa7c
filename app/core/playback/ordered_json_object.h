#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <utility>
#include <vector>

namespace tavix {

// A JSON object written with its keys in the order they were added (QJsonObject
// sorts them), for request bodies whose key order is part of the contract.
class OrderedJsonObject {
public:
    OrderedJsonObject& add(const QString& key, const QJsonValue& value);
    QByteArray toCompactJson() const;

private:
    std::vector<std::pair<QString, QJsonValue>> m_entries;
};

}  // namespace tavix
