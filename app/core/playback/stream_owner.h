#pragma once

#include <QtGlobal>

namespace tavix {

// Who made a stream registration (one player page). Each default-made owner
// is new and equal only to its copies, so a page that has gone cannot be
// mistaken for the page that replaced it.
class StreamOwner {
public:
    StreamOwner();
    quint64 id() const { return m_id; }
    bool operator==(const StreamOwner&) const = default;

private:
    quint64 m_id;
};

}  // namespace tavix
