#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

#include "core/m3u/m3u_entry.h"
#include "core/sync/ingest_bounds.h"

namespace tavix {

// Reads an extended M3U playlist into entries with a hand-written line and
// attribute scanner (one pass, no pattern per line; M3uStreamReader does the
// lines, also for a playlist that arrives in pieces). Lines may end in LF,
// CRLF or CR alone. Texts are bounded (IngestBounds): long names are cut,
// entries whose address is over-long or not playable are skipped, logos
// that are over-long or not http(s) are dropped; `warnings` counts each.
// Pure; any thread.
class M3UParser {
public:
    // Entries in playlist order; unusable lines are skipped, never an error.
    static QList<M3UEntry> parse(QStringView text, int currentYear, ParseWarnings* warnings = nullptr);
    // The same from the bytes as downloaded: UTF-16 and UTF-32 announced by
    // their byte-order mark are decoded first; anything else is read as
    // UTF-8 line by line (a byte-order mark skipped, invalid sequences as
    // U+FFFD), without a decoded copy of the whole playlist.
    static QList<M3UEntry> parse(QByteArrayView bytes, int currentYear, ParseWarnings* warnings = nullptr);
    // "series", "movie" or "live" from the group title and display name.
    static QString detectType(const QString& groupTitle, const QString& displayName);
    // Show, season, episode of "Show S01E02"-like names; ("", 0, 0) otherwise.
    static SeriesInfo parseSeriesInfo(const QString& displayName);

private:
    friend class M3uStreamReader;
    // The group title of the entry read last, as found and as kept within
    // its bound: a playlist lists a group's entries together, and they share
    // one copy of its text.
    struct GroupMemo {
        bool primed = false;
        QString raw;
        QString kept;
        bool cut = false;
    };
    static std::optional<M3UEntry> parseEntry(QStringView info, QStringView address, int currentYear,
                                              ParseWarnings& warnings, GroupMemo& group);
};

}  // namespace tavix
