#pragma once

#include <QString>

namespace tavix {

// The app's files hold accounts: stream addresses carry the panel's user name
// and password, caches hold replies with tokens. Everything the app keeps is
// readable by its owner only, whatever the umask the app was started with.
namespace private_files {

// Whether an existing folder keeps its mode. The top folders (data, config)
// may have been chosen by the user (TAVIX_DATA_DIR=…) and are left as they
// are; the app's own sub-folders are always tightened.
enum class Existing { Keep, Tighten };

// Makes `folder` exist, its missing parents with the usual mode, the folder
// itself owner-only (0700) when this call creates it, or when it exists and
// `existing` is Tighten. False when it is not a folder afterwards.
bool ensureFolder(const QString& folder, Existing existing = Existing::Tighten);

// A folder of the app's own inside one of its top folders (the parent):
// the parent is made as ensureFolder(parent, Keep), the folder itself as
// ensureFolder(folder, Tighten).
bool ensureSubFolder(const QString& folder);

// Makes an existing file owner-only (0600); true when it is absent, too.
bool restrictFile(const QString& path);

// Every file directly inside `folder` made owner-only; sub-folders untouched.
void restrictFilesIn(const QString& folder);

}  // namespace private_files
}  // namespace tavix
