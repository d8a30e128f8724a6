#include "app/cli/linux/StandardInput.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "base/Failure.h"
#include "files/FileErrorText.h"

namespace cli {

namespace {

// How long one wait for input lasts before the stop is looked at again; a signal usually cuts
// it short anyway.
constexpr int kWaitMilliseconds = 100;

}  // namespace

std::string readStandardInput(const std::atomic<bool>& stop) {
  std::string bytes;
  char buffer[65536];
  while (!stop) {
    pollfd input{.fd = STDIN_FILENO, .events = POLLIN, .revents = 0};
    const int ready = poll(&input, 1, kWaitMilliseconds);
    if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
    // Input waiting, its end, or no input to wait on: read says which.
    const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      throw base::Failure(u"无法读取标准输入：" + files::fileErrorText(errno));
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

}  // namespace cli
