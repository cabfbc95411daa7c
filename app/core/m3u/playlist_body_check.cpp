/*
 * Holds back the start of a body until 4099 bytes have come or the body ends, judges it, and then
 * passes the held bytes and later pieces to the sink. The stage only moves forward, stopping at
 * FirstCharacter while nothing but blanks has been seen. A body shorter than the limit is judged
 * only in finish(), so that call is needed.
 */
#include "core/m3u/playlist_body_check.h"

#include <QStringConverter>

namespace tavix {

namespace {

constexpr QByteArrayView kUtf8Bom("\xEF\xBB\xBF");
// A NUL among this many first bytes (after a byte-order mark) is binary.
constexpr qsizetype kBinaryProbeBytes = 4096;

bool isPlaylistBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::optional<QString> PlaylistBodyCheck::feed(QByteArrayView bytes) {
    if (bytes.isEmpty())
        return std::nullopt;
    m_total += bytes.size();
    switch (m_stage) {
        case Stage::Head:
            m_head.append(bytes);
            // The three extra bytes leave a full 4096 to probe after a UTF-8 byte-order mark is
            // cut off.
            if (m_head.size() < kBinaryProbeBytes + kUtf8Bom.size())
                return std::nullopt;
            return judgeHead();
        case Stage::FirstCharacter:
            if (auto problem = judgeFirstCharacter(bytes))
                return problem;
            m_next(bytes);
            return std::nullopt;
        case Stage::Passing:
            m_next(bytes);
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<QString> PlaylistBodyCheck::finish() {
    if (m_stage == Stage::Head && !m_head.isEmpty())
        return judgeHead();
    return std::nullopt;
}

std::optional<QString> PlaylistBodyCheck::judgeHead() {
    QByteArrayView view(m_head);
    std::optional<QString> problem;
    // UTF-16 and UTF-32 text normally contains NUL bytes, so it must skip the binary test below.
    if (QStringConverter::encodingForData(view).value_or(QStringConverter::Utf8) != QStringConverter::Utf8) {
        m_stage = Stage::Passing;
    } else {
        if (view.startsWith(kUtf8Bom))
            view = view.sliced(kUtf8Bom.size());
        if (view.startsWith("\x1F\x8B") ||
            view.startsWith("\xFD"
                            "7zXZ") ||
            view.startsWith("PK\x03\x04") || view.startsWith("BZh"))
            problem = QStringLiteral("compressed data");
        else if (view.first(qMin<qsizetype>(view.size(), kBinaryProbeBytes)).contains('\0'))
            problem = QStringLiteral("binary data");
        else {
            m_stage = Stage::FirstCharacter;
            problem = judgeFirstCharacter(view);
        }
    }
    if (problem)
        return problem;
    // The head is moved out before the sink runs, so heldBytes() is already 0 then, while the
    // local copy keeps the viewed bytes alive.
    const QByteArray head = std::exchange(m_head, QByteArray());
    m_next(head);
    return std::nullopt;
}

// Until the first character that is not blank, whose kind decides.
std::optional<QString> PlaylistBodyCheck::judgeFirstCharacter(QByteArrayView bytes) {
    for (const char c : bytes) {
        if (isPlaylistBlank(c))
            continue;
        m_stage = Stage::Passing;
        if (c == '<')
            return QStringLiteral("a web page (HTML or XML)");
        if (c == '{' || c == '[')
            return QStringLiteral("JSON data");
        return std::nullopt;
    }
    // Only blanks so far: the stage stays, and a '<' opening the next piece is still caught.
    return std::nullopt;
}

}  // namespace tavix
