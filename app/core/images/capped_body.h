#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace tavix {

// A download body kept only while it stays within a limit: a body that
// announces or reaches more is refused as a whole, so an outside server
// cannot make the app hold an unbounded picture.
class CappedBody {
public:
    explicit CappedBody(qint64 limit) : m_limit(limit) {}

    // False once the body is over the limit; nothing more is kept then.
    bool append(QByteArrayView chunk);
    // A declared length (negative: none) already over the limit.
    bool refusesLength(qint64 declared) const { return declared > m_limit; }
    bool exceeded() const { return m_exceeded; }
    const QByteArray& bytes() const { return m_bytes; }

private:
    qint64 m_limit;
    QByteArray m_bytes;
    bool m_exceeded = false;
};

}  // namespace tavix
