#pragma once

#include <QString>
#include <exception>
#include <optional>

#include "models/sync_failure.h"

namespace tavix {

class RequestError;

// One sentence for the user about a failed sync, in French when `language`
// begins with "fr" (any case), else in English. Sync errors exist in these two
// languages only: the engine stores the English sentence whatever the UI
// language, so the choice is made per call rather than by the app's translator.
QString formatSyncErrorMessage(const std::exception& error, const QString& language);
QString formatSyncErrorMessage(const std::exception_ptr& error, const QString& language);

// Kind "provider", "Provider returned an unexpected HTTP status.", the status, the detail.
SyncFailure providerHttpFailure(int status, const std::optional<QString>& detail);

// A provider request failure classified as a "provider" SyncFailure.
SyncFailure mapProviderRequestError(const RequestError& error);

// The classification of a request failure by the HTTP client's failure kind.
SyncFailure mapRequestError(const RequestError& error);

// Whether a TLS handshake failed because the server speaks plain HTTP there.
bool isTlsWrongVersionError(const std::exception& error);

// Removes a leading "Exception:" and the HTTP client's "RequestError [kind]:"
// prefix, then trims.
QString stripExceptionPrefix(const QString& text);

}  // namespace tavix
