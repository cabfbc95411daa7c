#pragma once

#include <QString>
#include <QUrlQuery>

namespace tavix {

// Adds outside text (what the user typed) as one query value, percent-encoded
// in full before QUrlQuery sees it: "&", "=", "+", "#" and "%" in the text
// stay part of the value and cannot add parameters, end the query, turn into
// a space on the server, or be read as an escape.
void addQueryValue(QUrlQuery& query, const QString& key, const QString& value);

}  // namespace tavix
