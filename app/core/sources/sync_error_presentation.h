#pragma once

#include <QString>

#include "core/l10n/app_localizations.h"
#include "models/source.h"

namespace tavix {

// A failed backend-side sync in the user's language, for a source's status
// line: a short title and an explanation.
struct SyncErrorPresentation {
    QString title;
    QString body;

    bool operator==(const SyncErrorPresentation&) const = default;
};

// Words the source's `sync_error_code` (compared exactly) in the language of
// `texts`. The backend's own message is never shown: it is not written for
// users and may quote provider details.
SyncErrorPresentation describeSyncError(const Source& source, const AppLocalizations& texts);

}  // namespace tavix
