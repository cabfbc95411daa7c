/*
 * Recognises a guide's container from its leading bytes and answers which kinds are accepted. The
 * signatures differ in their first byte, so at most one of them can match.
 */
#include "core/epg/epg_container.h"

namespace tavix {

namespace {

// Input shorter than the signature does not match.
bool startsWith(QByteArrayView bytes, std::initializer_list<unsigned char> magic) {
    if (bytes.size() < qsizetype(magic.size()))
        return false;
    qsizetype i = 0;
    for (unsigned char expected : magic) {
        // Plain char may be signed, in which case 0x8B would read as a negative number and never
        // equal the expected value.
        if (static_cast<unsigned char>(bytes[i++]) != expected)
            return false;
    }
    return true;
}

// For EF BB BF 0A 3C the scan starts at index 3, skips the line feed and finds "<" at index 4.
// Empty or blank input is not XML.
bool looksLikeXml(QByteArrayView bytes) {
    qsizetype i = 0;
    if (startsWith(bytes, {0xEF, 0xBB, 0xBF}))
        i = 3;
    for (; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\t' || c == '\n' || c == '\r' || c == ' ')
            continue;
        return c == '<';
    }
    return false;
}

}  // namespace

QString epgContainerName(EpgContainer container) {
    switch (container) {
        case EpgContainer::Xml:
            return QStringLiteral("xml");
        case EpgContainer::Gzip:
            return QStringLiteral("gzip");
        case EpgContainer::Xz:
            return QStringLiteral("xz");
        case EpgContainer::Zip:
            return QStringLiteral("zip");
        case EpgContainer::SevenZip:
            return QStringLiteral("sevenZip");
        case EpgContainer::Unknown:
            break;
    }
    return QStringLiteral("unknown");
}

EpgContainer detectEpgContainer(QByteArrayView bytes) {
    if (startsWith(bytes, {0x1F, 0x8B}))
        return EpgContainer::Gzip;
    if (startsWith(bytes, {0xFD, 0x37, 0x7A, 0x58, 0x5A, 0x00}))
        return EpgContainer::Xz;
    if (startsWith(bytes, {0x50, 0x4B, 0x03, 0x04}))
        return EpgContainer::Zip;
    if (startsWith(bytes, {0x37, 0x7A, 0xBC, 0xAF, 0x27, 0x1C}))
        return EpgContainer::SevenZip;
    // Only the bytes passed in are searched, so a prefix made up of white space alone comes out as
    // Unknown.
    if (looksLikeXml(bytes))
        return EpgContainer::Xml;
    return EpgContainer::Unknown;
}

// 7-Zip is recognised by detectEpgContainer() but refused here, as is Unknown.
bool isAcceptedEpgContainer(EpgContainer container) {
    return container == EpgContainer::Xml || container == EpgContainer::Gzip ||
           container == EpgContainer::Xz || container == EpgContainer::Zip;
}

}  // namespace tavix
