#pragma once

#include <QStringList>
#include <optional>

namespace tavix {

// Which sources a catalogue lookup may return rows of. Code acting for a
// profile passes the profile's sources (a list converts implicitly); the few
// callers that truly look over every source say so with allSources(), so no
// lookup covers other profiles' sources by omission.
class SourceScope {
public:
    SourceScope(QStringList sourceIds)
        : m_ids(std::move(sourceIds)) {}  // NOLINT(google-explicit-constructor)

    static SourceScope allSources() { return SourceScope(); }

    bool coversAllSources() const { return !m_ids.has_value(); }
    // The sources, or none when every source is covered.
    const std::optional<QStringList>& ids() const { return m_ids; }

    friend bool operator==(const SourceScope&, const SourceScope&) = default;

private:
    SourceScope() = default;
    std::optional<QStringList> m_ids;
};

}  // namespace tavix
