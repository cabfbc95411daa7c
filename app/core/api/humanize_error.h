#pragma once

#include <QString>
#include <exception>

#include "core/api/api_error.h"

namespace tavix {

// One short sentence for the user in the language of the installed
// translations (installTranslations): the sentence of an ApiError's kind (a
// RequestError is read as an ApiError first), the server's own text for a
// client error when it has 1 to 199 characters, "" for a cancelled call, the
// rest of the text of an error whose text starts with "Exception: ", and the
// generic sentence for anything else. Every text passes redactSecrets.
QString humanizeError(const std::exception_ptr& error);
QString humanizeError(const std::exception& error);
QString humanizeError(const ApiError& error);

// The sentence of a kind alone (the generic one for `unknown`).
QString sentenceOf(ApiErrorKind kind);
QString genericErrorSentence();

}  // namespace tavix
