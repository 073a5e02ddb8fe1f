#pragma once

#include <QString>

#include <cstdio>

namespace vellora {

// Copies the first `length` bytes of the open file `fromFd` to the end of `to` (where the kernel
// can, without passing them through this process); false with a reason when fewer could be read
// or written.
bool copyFileBytes(int fromFd, long long length, std::FILE* to, QString& reason);

}  // namespace vellora
