#pragma once

#include <QString>
#include <QUrlQuery>
#include <optional>

namespace tavix {

// A navigation address split into path and query ("/channel/42?fromQuality=0").
// The path keeps its percent-encoding; a fragment is dropped.
class RouteAddress {
public:
    explicit RouteAddress(const QString& address);

    const QString& text() const { return m_text; }
    const QString& path() const { return m_path; }
    const QUrlQuery& query() const { return m_query; }
    bool hasQueryItem(const QString& key) const { return m_query.hasQueryItem(key); }
    // The decoded value of the first item with that key, or none.
    std::optional<QString> queryValue(const QString& key) const;

private:
    QString m_text;
    QString m_path;
    QUrlQuery m_query;
};

}  // namespace tavix
