#pragma once

#include <QByteArrayView>
#include <string>

namespace tavix {

// Makes a byte stream valid UTF-8, piece by piece: each ill-formed sequence
// becomes U+FFFD (one per maximal invalid part), a sequence split between
// two pieces is carried over. Valid input passes through without a copy.
class Utf8Repair {
public:
    // The repaired form of `piece`: `piece` itself when nothing needed
    // repair, else a view of an internal buffer valid until the next call.
    QByteArrayView process(QByteArrayView piece);
    // What an unfinished sequence at the very end becomes (U+FFFD or nothing).
    QByteArrayView finish();
    // How many U+FFFD replaced ill-formed sequences so far.
    qint64 replaced() const { return m_replaced; }

private:
    qint64 m_replaced = 0;
    std::string m_carry;
    std::string m_out;
};

}  // namespace tavix
