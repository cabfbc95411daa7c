#pragma once

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>
#include <optional>

namespace tavix {

// One list of the current profile's own titles and channels, as the backend
// keeps it. Immutable.
class CustomList {
public:
    // Throws JsonReadError for a missing required key, a value of another
    // type or a time that does not parse; such an object makes the whole
    // reply unreadable.
    static CustomList fromJson(const QJsonObject& json, const QString& path = QString());
    // Every element of `array` (which must be a list) read as above.
    static QList<CustomList> listFromJson(const QJsonValue& array, const QString& path);

    const QString& id() const { return m_id; }
    const QString& name() const { return m_name; }
    const QString& description() const { return m_description; }
    const QString& icon() const { return m_icon; }
    qint64 itemCount() const { return m_itemCount; }
    // An empty address is kept as it came.
    const std::optional<QString>& previewImageUrl() const { return m_previewImageUrl; }
    bool readOnly() const { return m_readOnly; }
    const std::optional<QString>& shareToken() const { return m_shareToken; }

    bool operator==(const CustomList&) const = default;

private:
    QString m_id;
    QString m_name;
    QString m_description;
    QString m_icon;
    qint64 m_itemCount = 0;
    std::optional<QString> m_previewImageUrl;
    bool m_readOnly = false;
    std::optional<QString> m_shareToken;
};

}  // namespace tavix
