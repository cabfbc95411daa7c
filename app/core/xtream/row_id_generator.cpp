/*
 * Draws 128 random bits from a per-thread generator, overwrites the six fixed UUID bits and writes
 * the result as hex groups of 8, 4, 4, 4 and 12 digits.
 */
#include "core/xtream/row_id_generator.h"

#include <QRandomGenerator>
#include <random>

namespace tavix {

QString newRowId() {
    thread_local std::mt19937_64 generator = [] {
        std::seed_seq seed{QRandomGenerator::system()->generate(), QRandomGenerator::system()->generate(),
                           QRandomGenerator::system()->generate(), QRandomGenerator::system()->generate()};
        return std::mt19937_64(seed);
    }();
    quint64 high = generator();
    quint64 low = generator();
    // The top nibble of the third group becomes 4; the next line makes the fourth group start with
    // 8, 9, a or b.
    high = (high & ~quint64(0xF000)) | quint64(0x4000);            // version 4
    low = (low & ~(quint64(0xC0) << 56)) | (quint64(0x80) << 56);  // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    QString text(36, Qt::Uninitialized);
    QChar* out = text.data();
    int at = 0;
    // Highest nibble first, zero-padded: put(0x2F, 4) writes 002f.
    auto put = [&](quint64 value, int nibbles) {
        for (int shift = (nibbles - 1) * 4; shift >= 0; shift -= 4) {
            out[at++] = QLatin1Char(kHex[(value >> shift) & 0xF]);
        }
    };
    put(high >> 32, 8);
    out[at++] = QLatin1Char('-');
    put((high >> 16) & 0xFFFF, 4);
    out[at++] = QLatin1Char('-');
    put(high & 0xFFFF, 4);
    out[at++] = QLatin1Char('-');
    put(low >> 48, 4);
    out[at++] = QLatin1Char('-');
    put(low & 0xFFFFFFFFFFFFULL, 12);
    return text;
}

}  // namespace tavix
