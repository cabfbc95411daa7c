#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

#include "core/m3u/m3u_entry.h"

namespace tavix {

// Reads an extended M3U playlist into entries with a hand-written line and
// attribute scanner (one pass, no pattern per line). Pure; any thread.
class M3UParser {
public:
    // Entries in playlist order; unusable lines are skipped, never an error.
    static QList<M3UEntry> parse(QStringView text, int currentYear);
    // "series", "movie" or "live" from the group title and display name.
    static QString detectType(const QString& groupTitle, const QString& displayName);
    // Show, season, episode of "Show S01E02"-like names; ("", 0, 0) otherwise.
    static SeriesInfo parseSeriesInfo(const QString& displayName);

private:
    static std::optional<M3UEntry> parseEntry(QStringView info, QStringView address, int currentYear);
};

}  // namespace tavix
