#pragma once

#include <QJsonValue>
#include <QSet>
#include <QString>

#include "core/xtream/xtream_v3_parse_result.h"

namespace tavix {

// Drops the channels a profile hid completely: a channel goes only when every
// category it is linked to is hidden (an unlinked channel always stays).
// Category rows all stay, so hidden categories remain in the catalogue.
class HiddenCategoryFilter {
public:
    // The "local_category_id" of every entry of the reply's "hidden" list that
    // names both a category and a source; anything else reads as no entry.
    static QSet<QString> idsFromReply(const QJsonValue& reply);

    // Filters `parsed` in place, keeping each list's order; returns how many
    // channels were removed.
    static qsizetype apply(XtreamV3ParseResult& parsed, const QSet<QString>& hidden);
};

}  // namespace tavix
