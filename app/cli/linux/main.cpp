// batchprint-cli on Linux: "Word.application" is our own server on LibreOffice, in this process.

#include <signal.h>

#include <atomic>
#include <iostream>

#include "ConsoleHost.h"
#include "FileOutput.h"
#include "PrintRun.h"
#include "Program.h"
#include "WordServer.h"

namespace {

std::atomic<bool> interrupted{false};

void onInterrupt(int) { interrupted = true; }

}  // namespace

int main(int argc, char** argv) {
  cli::FileOutput out(stdout), err(stderr);
  const auto options = cli::optionsOrUsage({argv + 1, argv + argc}, err);
  if (!options) return cli::kBadUsage;

  // The first Ctrl+C lets the current name finish; a second one ends the program at once, and
  // the office goes with it.
  struct sigaction action {};
  action.sa_handler = onInterrupt;
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);

  return cli::exitCodeOf(
      [&] {
        const auto registration = wordserver::registerWordApplication();
        cli::ConsoleHost host(*options, cli::readNames(options->namesFile, std::cin), interrupted, out,
                              err.isTerminal() ? &err : nullptr);
        batch::runBatchPrint(host, {.pause = options->pause});
      },
      interrupted, err);
}
