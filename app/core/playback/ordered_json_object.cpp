#include "core/playback/ordered_json_object.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace tavix {

namespace {

// One value as compact JSON text: wrapped in a list, then unwrapped, so that
// texts, numbers, objects and lists are all escaped by Qt itself.
QByteArray orderedJsonValueText(const QJsonValue& value) {
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
}

}  // namespace

OrderedJsonObject& OrderedJsonObject::add(const QString& key, const QJsonValue& value) {
    m_entries.emplace_back(key, value);
    return *this;
}

QByteArray OrderedJsonObject::toCompactJson() const {
    QByteArray out("{");
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (i > 0)
            out += ',';
        out += orderedJsonValueText(QJsonValue(m_entries[i].first));
        out += ':';
        out += orderedJsonValueText(m_entries[i].second);
    }
    out += '}';
    return out;
}

}  // namespace tavix
