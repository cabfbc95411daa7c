#include "core/m3u/m3u_stream_reader.h"

#include <QStringConverter>

#include "core/m3u/m3u_parser.h"

namespace tavix {

namespace {

bool isM3uSpaceOrBom(QChar c) {
    return c.isSpace() || c.unicode() == 0xFEFF;
}

QStringView trimM3uText(QStringView line) {
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && isM3uSpaceOrBom(line[begin]))
        ++begin;
    while (end > begin && isM3uSpaceOrBom(line[end - 1]))
        --end;
    return line.mid(begin, end - begin);
}

bool isM3uAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

QByteArrayView trimM3uBytes(QByteArrayView line) {
    if (line.startsWith("\xEF\xBB\xBF"))
        line = line.sliced(3);
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && isM3uAsciiSpace(line[begin]))
        ++begin;
    while (end > begin && isM3uAsciiSpace(line[end - 1]))
        --end;
    return line.sliced(begin, end - begin);
}

// Enough bytes to tell every byte-order mark apart (UTF-32's is four).
constexpr qsizetype kM3uEncodingProbeBytes = 4;

// An address line longer than this (in bytes or UTF-16 units) is over its
// bound whatever it holds, and is skipped before it is decoded.
constexpr qsizetype kM3uMaxAddressLine = IngestBounds::kMaxAddressBytes * 2;

}  // namespace

M3uStreamReader::M3uStreamReader(int currentYear, ParseWarnings& warnings, EntrySink sink)
    : m_currentYear(currentYear), m_warnings(warnings), m_sink(std::move(sink)) {}

void M3uStreamReader::feed(QByteArrayView bytes) {
    if (m_mode != Mode::Undecided) {
        feedDecided(bytes);
        return;
    }
    if (m_start.isEmpty() && bytes.size() >= kM3uEncodingProbeBytes) {
        decideEncoding(bytes);
        feedDecided(bytes);
        return;
    }
    m_start.append(bytes);
    if (m_start.size() >= kM3uEncodingProbeBytes) {
        const QByteArray start = std::exchange(m_start, QByteArray());
        decideEncoding(start);
        feedDecided(start);
    }
}

void M3uStreamReader::feedText(QStringView text) {
    m_mode = Mode::Text;
    split(text, m_textCarry, [this](QStringView line) { textLine(line); });
}

void M3uStreamReader::finish() {
    if (m_mode == Mode::Undecided) {
        const QByteArray start = std::exchange(m_start, QByteArray());
        decideEncoding(start);
        feedDecided(start);
    }
    if (m_mode == Mode::Utf8) {
        byteLine(m_byteCarry);
        m_byteCarry.clear();
    } else {
        textLine(m_textCarry);
        m_textCarry.clear();
    }
}

qsizetype M3uStreamReader::heldBytes() const {
    return m_start.size() + m_byteCarry.size() + m_pendingBytes.size() +
           (m_textCarry.size() + m_pendingText.size()) * qsizetype(sizeof(QChar));
}

void M3uStreamReader::decideEncoding(QByteArrayView start) {
    const std::optional<QStringConverter::Encoding> announced = QStringConverter::encodingForData(start);
    if (announced && *announced != QStringConverter::Utf8) {
        m_decoder.emplace(*announced);
        m_mode = Mode::Decoded;
    } else {
        m_mode = Mode::Utf8;
    }
}

void M3uStreamReader::feedDecided(QByteArrayView bytes) {
    if (m_mode == Mode::Utf8) {
        split(bytes, m_byteCarry, [this](QByteArrayView line) { byteLine(line); });
        return;
    }
    // The decoder keeps a sequence cut between pieces for the next one.
    const QString text = (*m_decoder)(bytes);
    split(QStringView(text), m_textCarry, [this](QStringView line) { textLine(line); });
}

// Lines end at CR, LF or CRLF (the empty line between CR and LF is skipped
// like any empty line). A line cut by the end of the piece waits in `carry`.
template <typename View, typename Owned, typename OnLine>
void M3uStreamReader::split(View piece, Owned& carry, OnLine onLine) {
    using Char = std::remove_cvref_t<decltype(piece[0])>;
    qsizetype at = 0;
    qsizetype nextCr = -2;
    qsizetype nextLf = -2;
    const qsizetype size = piece.size();
    while (at < size) {
        if (nextCr != -1 && nextCr < at)
            nextCr = piece.indexOf(Char('\r'), at);
        if (nextLf != -1 && nextLf < at)
            nextLf = piece.indexOf(Char('\n'), at);
        qsizetype end = nextCr;
        if (nextLf >= 0 && (end < 0 || nextLf < end))
            end = nextLf;
        if (end < 0) {
            carry.append(piece.sliced(at));
            return;
        }
        if (carry.isEmpty()) {
            onLine(piece.sliced(at, end - at));
        } else {
            carry.append(piece.sliced(at, end - at));
            onLine(View(carry));
            // Keeps its capacity for the next cut line.
            carry.resize(0);
        }
        at = end + 1;
    }
}

void M3uStreamReader::textLine(QStringView raw) {
    const QStringView line = trimM3uText(raw);
    if (line.isEmpty() || line == u"#EXTM3U")
        return;
    if (line.startsWith(u"#EXTINF:")) {
        m_pendingText.resize(0);
        m_pendingText.append(line);
        m_hasPending = true;
        return;
    }
    if (!m_hasPending || line.startsWith(u'#'))
        return;
    if (line.size() > kM3uMaxAddressLine) {
        ++m_warnings.longAddresses;
    } else if (auto entry = M3UParser::parseEntry(m_pendingText, line, m_currentYear, m_warnings, m_group)) {
        m_sink(std::move(*entry));
    }
    m_hasPending = false;
}

void M3uStreamReader::byteLine(QByteArrayView raw) {
    const QByteArrayView line = trimM3uBytes(raw);
    if (line.isEmpty() || line == QByteArrayView("#EXTM3U"))
        return;
    if (line.startsWith("#EXTINF:")) {
        m_pendingBytes.resize(0);
        m_pendingBytes.append(line);
        m_hasPending = true;
        return;
    }
    if (!m_hasPending || line.startsWith('#'))
        return;
    // An address past its bound is skipped before it is ever decoded.
    if (line.size() > kM3uMaxAddressLine) {
        ++m_warnings.longAddresses;
    } else {
        decodeInto(m_pendingBytes, m_decodedInfo);
        decodeInto(line, m_decodedAddress);
        if (auto entry =
                M3UParser::parseEntry(m_decodedInfo, m_decodedAddress, m_currentYear, m_warnings, m_group))
            m_sink(std::move(*entry));
        // Emptied but keeping their room for the next entry.
        m_decodedInfo.resize(0);
        m_decodedAddress.resize(0);
    }
    m_hasPending = false;
}

// The entry copies what it keeps, so the decoded lines live in buffers that
// are reused from line to line.
void M3uStreamReader::decodeInto(QByteArrayView bytes, QString& out) {
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            out = QString::fromUtf8(bytes);
            return;
        }
    }
    // ASCII decodes unit by unit.
    out.resize(bytes.size());
    QChar* to = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        to[i] = QLatin1Char(bytes[i]);
}

}  // namespace tavix
