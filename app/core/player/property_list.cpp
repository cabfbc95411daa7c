/*
 * Keeps name and value pairs in a plain list that is searched from the front. The constructor and
 * merge add their entries through set, which is what keeps a name from occurring twice.
 */
#include "core/player/property_list.h"

namespace tavix {

PropertyList::PropertyList(std::initializer_list<Entry> entries) {
    // A name repeated in the braces ends up as one entry, at its first place with its last value.
    for (const auto& [name, value] : entries)
        set(name, value);
}

void PropertyList::set(const QString& name, const QString& value) {
    for (auto& entry : m_entries) {
        if (entry.first == name) {
            entry.second = value;
            return;
        }
    }
    m_entries.append({name, value});
}

void PropertyList::merge(const PropertyList& other) {
    for (const auto& [name, value] : other.m_entries)
        set(name, value);
}

std::optional<QString> PropertyList::value(const QString& name) const {
    for (const auto& entry : m_entries) {
        if (entry.first == name)
            return entry.second;
    }
    return std::nullopt;
}

bool PropertyList::contains(const QString& name) const {
    return value(name).has_value();
}

QStringList PropertyList::names() const {
    QStringList names;
    names.reserve(m_entries.size());
    for (const auto& entry : m_entries)
        names.append(entry.first);
    return names;
}

}  // namespace tavix
