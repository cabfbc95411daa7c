#pragma once

#include <QString>
#include <QStringList>

// The full-text index over channel names, `local_channels_fts`: one row per
// channel with a search key, under the channel's rowid. Besides the name it
// holds the channel's type key, so that a search of one type lets the index
// skip the other types' matches instead of reading each matching channel's
// row. The key is the type's first letter: films, series and live channels
// differ in it, and a one-letter word adds no prefix entries, which would
// grow the index by a third. Searches still check the type itself.
namespace tavix::channel_fts {

// The indexed columns as a MATCH expression names them.
inline constexpr auto kNameColumn = "search_name";
inline constexpr auto kTypeColumn = "kind";
// The position of the name column among the table's columns.
inline constexpr int kNameColumnIndex = 1;

QString createTableSql();
// What the type column holds for a channel of `type`.
QString typeKey(const QString& type);
// Fills the table from every channel with a search key.
QString fillSql();
// Keep the table in step with the channels as they are written.
QStringList triggerSqls();
QStringList dropTriggerSqls();
// The triggers and the table.
QStringList dropSqls();

}  // namespace tavix::channel_fts
