#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringView>
#include <functional>
#include <optional>

#include "core/m3u/m3u_entry.h"
#include "core/m3u/m3u_parser.h"
#include "core/sync/ingest_bounds.h"

namespace tavix {

// Reads an extended M3U playlist handed in pieces of any size, as a download
// delivers them, and gives each entry as soon as its address line is complete.
// Only the unfinished line and the info line waiting for its address are
// kept, never the playlist. The entries and warnings are exactly those of
// M3UParser::parse over the whole text, wherever the pieces are cut.
// One thread at a time.
class M3uStreamReader {
public:
    using EntrySink = std::function<void(M3UEntry&& entry)>;

    M3uStreamReader(int currentYear, ParseWarnings& warnings, EntrySink sink);

    // Bytes as downloaded: UTF-16 and UTF-32 announced by their byte-order
    // mark are decoded piece by piece; anything else is read as UTF-8 line by
    // line (a byte-order mark skipped, invalid sequences as U+FFFD).
    void feed(QByteArrayView bytes);
    // Text already decoded; not to be mixed with feed().
    void feedText(QStringView text);
    // The playlist has ended: its last line (without a line end) is read.
    void finish();

    // Bytes held right now: the unfinished line, the waiting info line and
    // the first bytes kept until the encoding is known.
    qsizetype heldBytes() const;

private:
    enum class Mode { Undecided, Utf8, Decoded, Text };

    void decideEncoding(QByteArrayView start);
    void feedDecided(QByteArrayView bytes);
    void textLine(QStringView line);
    void byteLine(QByteArrayView line);
    static void decodeInto(QByteArrayView bytes, QString& out);
    template <typename View, typename Owned, typename OnLine>
    void split(View piece, Owned& carry, OnLine onLine);

    int m_currentYear;
    ParseWarnings& m_warnings;
    EntrySink m_sink;
    Mode m_mode = Mode::Undecided;
    QByteArray m_start;
    std::optional<QStringDecoder> m_decoder;
    QByteArray m_byteCarry;
    QString m_textCarry;
    QByteArray m_pendingBytes;
    QString m_pendingText;
    // The UTF-8 info and address lines of the entry being read, decoded.
    QString m_decodedInfo;
    QString m_decodedAddress;
    bool m_hasPending = false;
    M3UParser::GroupMemo m_group;
};

}  // namespace tavix
