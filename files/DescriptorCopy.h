#pragma once
// Bytes from one file descriptor to another, carried on after short writes and interrupted
// calls (POSIX).

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace files {

// 0 or the errno of the write that failed.
inline int writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return ENOSPC;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

// Everything left to read from `from`, written to `to`: 0, or the errno of the failed call, with
// readFailed telling a failed read from a failed write.
inline int copyAll(int from, int to, bool& readFailed) {
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(from, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      readFailed = true;
      return errno;
    }
    if (got == 0) return 0;
    if (const int failed = writeAll(to, buffer, static_cast<std::size_t>(got))) {
      readFailed = false;
      return failed;
    }
  }
}

}  // namespace files
