/*
 * Replaces ill-formed UTF-8 in a stream by U+FFFD while keeping state between pieces. process()
 * first scans the piece and returns it untouched if every sequence is complete and valid.
 * Otherwise it rebuilds the text in m_out, and a sequence cut off by the end of the piece waits in
 * m_carry for the next call. finish() belongs after the last piece, as it settles what is still
 * carried.
 */
#include "core/epg/utf8_repair.h"

namespace tavix {

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";

enum class Step { Valid, Invalid, Incomplete };

// Checks the sequence at `p` (with `available` bytes); `length` gets the
// bytes it spans when valid, or the length of its invalid maximal part.
Step checkSequence(const unsigned char* p, qsizetype available, qsizetype& length) {
    // `available` must be at least 1, since the lead byte is read unchecked.
    const unsigned char lead = p[0];
    if (lead < 0x80) {
        length = 1;
        return Step::Valid;
    }
    qsizetype need;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 could only start overlong forms, so they fall through to the invalid branch.
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 3;
        // The second byte has a narrower range after some leads: E0 and F0 would otherwise allow
        // overlong forms, ED surrogates, and F4 values above U+10FFFF.
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        length = 1;
        return Step::Invalid;
    }
    for (qsizetype i = 1; i < need; ++i) {
        if (i >= available)
            return Step::Incomplete;
        const unsigned char c = p[i];
        const unsigned char min = i == 1 ? low : 0x80;
        const unsigned char max = i == 1 ? high : 0xBF;
        if (c < min || c > max) {
            // The offending byte is left out of the length, so it is examined again as a possible
            // lead. E2 82 41 gives length 2, one U+FFFD, and then a plain "A".
            length = i;
            return Step::Invalid;
        }
    }
    length = need;
    return Step::Valid;
}

}  // namespace

QByteArrayView Utf8Repair::process(QByteArrayView piece) {
    const auto* data = reinterpret_cast<const unsigned char*>(piece.data());
    const qsizetype size = piece.size();

    if (m_carry.empty()) {
        // The common case: scan without copying and hand the piece back.
        qsizetype i = 0;
        bool clean = true;
        while (i < size) {
            if (data[i] < 0x80) {
                ++i;
                continue;
            }
            qsizetype length = 0;
            const Step step = checkSequence(data + i, size - i, length);
            if (step != Step::Valid) {
                clean = false;
                break;
            }
            i += length;
        }
        if (clean)
            return piece;
    }

    m_out.clear();
    m_out.reserve(size_t(size) + m_carry.size() + 16);
    std::string input;
    const unsigned char* p = data;
    qsizetype available = size;
    if (!m_carry.empty()) {
        input = m_carry;
        input.append(piece.data(), size_t(size));
        // Cleared here because the loop below may fill it again. With C3 carried and A9 arriving,
        // `input` holds C3 A9, which is now one valid character.
        m_carry.clear();
        p = reinterpret_cast<const unsigned char*>(input.data());
        available = qsizetype(input.size());
    }
    qsizetype i = 0;
    while (i < available) {
        qsizetype length = 0;
        switch (checkSequence(p + i, available - i, length)) {
            case Step::Valid:
                m_out.append(reinterpret_cast<const char*>(p + i), size_t(length));
                i += length;
                break;
            case Step::Invalid:
                m_out.append(kReplacement);
                ++m_replaced;
                i += length;
                break;
            case Step::Incomplete:
                // `length` is not set for an incomplete sequence; the whole remainder, at most
                // three bytes, is kept instead.
                m_carry.assign(reinterpret_cast<const char*>(p + i), size_t(available - i));
                i = available;
                break;
        }
    }
    return QByteArrayView(m_out.data(), qsizetype(m_out.size()));
}

QByteArrayView Utf8Repair::finish() {
    if (m_carry.empty())
        return {};
    // The carry is a valid but unfinished prefix, hence one invalid part and one U+FFFD, whatever
    // its length.
    m_carry.clear();
    m_out.assign(kReplacement);
    ++m_replaced;
    return QByteArrayView(m_out.data(), qsizetype(m_out.size()));
}

}  // namespace tavix
