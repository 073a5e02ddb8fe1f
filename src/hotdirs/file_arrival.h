#pragma once

#include <QString>

#include <optional>

namespace vellora {

// Whether some process has the file open for writing: a read lease is granted only when none
// has. Nothing when the file system cannot tell (leases are local to a machine: a network share
// cannot), so that only the file's standing still says it is complete.
std::optional<bool> isOpenForWriting(const QString& path);

// Whether the folder lies on a file system that sends no change notification for what other
// machines write (network shares, FUSE): such a folder is polled.
bool needsPolling(const QString& folder);

// Free bytes for an unprivileged writer on the file system of `folder`; -1 when unknown.
qint64 freeBytes(const QString& folder);

}  // namespace vellora
