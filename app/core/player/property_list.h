#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>
#include <utility>

namespace tavix {

// An ordered map of mpv property names to the text written to them. The engine
// takes the entries one after the other in this order, so the order is part of
// the value: setting a name that is already present keeps its place.
class PropertyList {
public:
    using Entry = std::pair<QString, QString>;

    PropertyList() = default;
    PropertyList(std::initializer_list<Entry> entries);

    // Replaces the value in place when `name` is present, else appends.
    void set(const QString& name, const QString& value);
    // set() for every entry of `other`, in its order.
    void merge(const PropertyList& other);

    std::optional<QString> value(const QString& name) const;
    bool contains(const QString& name) const;
    QStringList names() const;
    const QList<Entry>& entries() const { return m_entries; }
    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }

    bool operator==(const PropertyList& other) const = default;

private:
    QList<Entry> m_entries;
};

}  // namespace tavix
