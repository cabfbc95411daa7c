#include "core/sync/ingest_bounds.h"

#include <QStringList>

#include "core/player/stream_address_policy.h"

namespace tavix {

namespace {

qsizetype utf8Bytes(char32_t code) {
    return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
}

// The text before the first ":" of an address; empty when there is none.
QStringView schemeOf(QStringView address) {
    const qsizetype colon = address.indexOf(u':');
    if (colon <= 0 || colon > 16)
        return {};
    return address.first(colon);
}

// Whether `scheme` lower-cases to `lower`, a scheme name in lower-case ASCII,
// without a lower-case copy per address. Besides the ASCII capitals only the
// Kelvin sign lower-cases to an ASCII letter ("k"; U+0130 becomes "i" and a
// combining dot), and no scheme name holds a "k" or an "i".
bool isScheme(QStringView scheme, QStringView lower) {
    if (scheme.size() != lower.size())
        return false;
    for (qsizetype i = 0; i < scheme.size(); ++i) {
        const char16_t c = scheme[i].unicode();
        if ((c >= 'A' && c <= 'Z' ? char16_t(c + 32) : c) != lower[i].unicode())
            return false;
    }
    return true;
}

}  // namespace

qsizetype utf8Length(QStringView text) {
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            bytes += 4;
            ++i;
        } else {
            bytes += utf8Bytes(c.unicode());
        }
    }
    return bytes;
}

QString boundedText(const QString& text, qsizetype maxBytes, bool* cut) {
    if (cut)
        *cut = false;
    // A UTF-16 unit never takes more than 3 bytes in UTF-8.
    if (text.size() * 3 <= maxBytes)
        return text;
    qsizetype bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const qsizetype need = pair ? 4 : utf8Bytes(c.unicode());
        if (bytes + need > maxBytes)
            break;
        bytes += need;
        i += pair ? 2 : 1;
    }
    if (i == text.size())
        return text;
    if (cut)
        *cut = true;
    return text.left(i);
}

qsizetype utf8CutLength(QByteArrayView bytes, qsizetype maxBytes) {
    if (bytes.size() <= maxBytes)
        return bytes.size();
    qsizetype end = maxBytes;
    // Back over continuation bytes to the start of the character cut in two.
    while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80)
        --end;
    return end;
}

bool isPlayableStreamAddress(QStringView address) {
    const QStringView scheme = schemeOf(address);
    if (scheme.isEmpty())
        return false;
    for (const QString& known : StreamAddressPolicy::networkSchemes()) {
        if (isScheme(scheme, known))
            return true;
    }
    return false;
}

bool isWebImageAddress(QStringView address) {
    const QStringView scheme = schemeOf(address);
    return isScheme(scheme, u"http") || isScheme(scheme, u"https");
}

ParseWarnings& ParseWarnings::operator+=(const ParseWarnings& other) {
    repairedText += other.repairedText;
    cutTexts += other.cutTexts;
    longAddresses += other.longAddresses;
    unsafeStreams += other.unsafeStreams;
    unsafeImages += other.unsafeImages;
    return *this;
}

QString ParseWarnings::describe() const {
    QStringList parts;
    if (repairedText)
        parts << QStringLiteral("repaired %1 invalid UTF-8 sequences").arg(repairedText);
    if (cutTexts)
        parts << QStringLiteral("cut %1 over-long texts").arg(cutTexts);
    if (longAddresses)
        parts << QStringLiteral("skipped %1 over-long addresses").arg(longAddresses);
    if (unsafeStreams)
        parts << QStringLiteral("skipped %1 entries with a stream scheme the player refuses")
                     .arg(unsafeStreams);
    if (unsafeImages)
        parts << QStringLiteral("dropped %1 image addresses that are not http(s)").arg(unsafeImages);
    return parts.join(QStringLiteral(", "));
}

}  // namespace tavix
