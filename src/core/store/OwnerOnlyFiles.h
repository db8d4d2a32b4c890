#pragma once

#include <QString>

// Files and folders that only the user may read or enter: the store and the preferences hold
// readings, account names and session data. Modes are set explicitly, so the umask the
// application was started with does not matter. Outside Unix these only create what is
// missing.
namespace OwnerOnlyFiles {
// Creates the folder, and any missing parent, as 0700; an existing folder that others may
// read or enter is tightened to 0700, unless it is a sticky shared one such as /tmp. Parents
// that exist are left as they are. False when the folder is not there afterwards.
bool ensureDirectory(const QString& path);
// Creates the file empty as 0600 when it is missing, else tightens it to 0600. False when it
// is not there afterwards.
bool ensureFile(const QString& path);
// Tightens the file or folder to owner-only if it exists and is more open.
void tighten(const QString& path);
} // namespace OwnerOnlyFiles
