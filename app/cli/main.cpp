// batchprint-cli: the print run from the command line.

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>

#include "CliOptions.h"
#include "ConsoleHost.h"
#include "PrintRun.h"
#include "TextRules.h"
#include "WordServer.h"
#include "automation/Failure.h"
#include "automation/Utf.h"

namespace {

std::atomic<bool> interrupted{false};

void onInterrupt(int) { interrupted = true; }

std::u16string readNames(const std::string& file) {
  std::string bytes;
  if (file == "-") {
    bytes.assign(std::istreambuf_iterator<char>(std::cin), {});
  } else {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw automation::Failure(u"无法读取姓名名单“" + automation::fromUtf8(file) + u"”");
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
  return automation::fromUtf8(bytes);
}

}  // namespace

int main(int argc, char** argv) {
  cli::CliOptions options;
  try {
    options = cli::parseCliOptions({argv + 1, argv + argc});
  } catch (const cli::UsageError& e) {
    std::fprintf(stderr, "%s\n\n%s", e.what(), cli::kUsage);
    return 2;
  }

  // The first Ctrl+C lets the current name finish; a second one ends the program at once, and
  // the office goes with it.
  struct sigaction action {};
  action.sa_handler = onInterrupt;
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);

  try {
    const auto registration = wordserver::registerWordApplication();
    cli::ConsoleHost host(options, readNames(options.namesFile), interrupted, stdout,
                          isatty(STDERR_FILENO) ? stderr : nullptr);
    batch::runBatchPrint(host, {.pause = options.pause});
  } catch (...) {
    const std::u16string message = batch::withFullStop(automation::describeCurrentException());
    std::fprintf(stderr, "%s\n", automation::toUtf8(message).c_str());
    return 1;
  }
  if (interrupted) {
    std::fprintf(stderr, "已中断：其余姓名没有打印。\n");
    return 130;
  }
  return 0;
}
