#pragma once

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QString>

#include "core/xtream/xtream_payload.h"
#include "core/xtream/xtream_v3_parse_result.h"

namespace tavix {

// Turns the six catalogue replies of an Xtream panel into catalogue rows.
// The replies are read with simdjson straight into companions; values of the
// wrong shape read as empty, unusable ids skip their row.
class XtreamPayloadParser {
public:
    // Throws SyncFailure (kind "provider") naming `action` when `body` is not a
    // JSON list: a panel that answers with an error object or a rate-limit page
    // must not empty the catalogue.
    static void requireList(const QByteArray& body, const QString& action);

    // Checks all six replies first (so a bad one writes nothing), then builds
    // the rows. Pure; `currentYear` feeds the release-year plausibility rule.
    static XtreamV3ParseResult parseV3(const XtreamPayload& payload, const QString& sourceId,
                                       int currentYear);

    // The same on a worker thread with its own copy of the payload; failures
    // are rethrown on the caller's thread.
    static QCoro::Task<XtreamV3ParseResult> parseV3OnWorker(XtreamPayload payload, QString sourceId,
                                                            int currentYear);
};

}  // namespace tavix
