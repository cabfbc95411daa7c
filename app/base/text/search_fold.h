#pragma once

#include <QString>

namespace tavix {

// The one folding of names into search keys: lower case, then the accented
// Latin letters and ligatures of the fold table replaced by plain letters.
// Nothing is trimmed or collapsed; every other character stays as it is.
QString searchFold(const QString& text);

// Turns typed text into a full-text query: folded, split at every run of
// characters that are neither letters nor digits, pieces shorter than two
// characters dropped, each remaining piece made a prefix term ("ab*"), joined
// by single spaces. The empty text when no piece qualifies. The terms hold
// only lower-case letters and digits, so none of them reads as an operator.
QString buildFts5Query(const QString& text);

// The text of a LIKE pattern that matches `text` literally with ESCAPE '\':
// backslash first, then "%" and "_".
QString escapeLikePattern(const QString& text);

}  // namespace tavix
