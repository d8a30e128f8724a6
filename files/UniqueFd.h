#pragma once
// A file descriptor closed when its owner goes.

#include <unistd.h>

#include <cerrno>

#include "base/UniqueHandle.h"

namespace files {

inline void closeDescriptor(int fd) { ::close(fd); }
using UniqueFd = base::UniqueHandle<int, closeDescriptor, -1>;

// Closes it now: 0, or the errno, since a failed write-back may show only here.
inline int closeReporting(UniqueFd& fd) { return ::close(fd.release()) == 0 ? 0 : errno; }

}  // namespace files
