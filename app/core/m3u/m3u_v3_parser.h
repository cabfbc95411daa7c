#pragma once

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>

#include "core/m3u/m3u_entry.h"
#include "core/xtream/xtream_v3_parse_result.h"

namespace tavix {

// Turns playlist entries into the catalogue rows the Xtream parser produces;
// every row keeps its playable address.
class M3uV3Parser {
public:
    static XtreamV3ParseResult parseV3(const QList<M3UEntry>& entries, const QString& sourceId);

    // Reading and row building together on a worker, from the playlist's
    // bytes as downloaded (see M3UParser::parse); the reader's warnings come
    // with the rows.
    static QCoro::Task<XtreamV3ParseResult> parsePlaylistOnWorker(QByteArray playlist, QString sourceId,
                                                                  int currentYear);
};

}  // namespace tavix
