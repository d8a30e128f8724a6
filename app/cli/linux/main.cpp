// batchprint-cli on Linux: "Word.application" is our own server on LibreOffice, in this process.

#include <signal.h>

#include <atomic>

#include "ConsoleHost.h"
#include "FileOutput.h"
#include "PrintRun.h"
#include "Program.h"
#include "StandardInput.h"
#include "WordServer.h"

namespace {

std::atomic<bool> interrupted{false};

void onInterrupt(int) { interrupted = true; }

}  // namespace

int main(int argc, char** argv) {
  cli::FileOutput out(stdout), err(stderr);
  const auto command = cli::readCommandLine({argv + 1, argv + argc}, out, err);
  if (!command.options) return command.exitCode;
  const cli::CliOptions& options = *command.options;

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
        auto names = cli::readNames(options.namesFile, [] { return cli::readStandardInput(interrupted); });
        cli::ConsoleHost host(options, std::move(names), interrupted, out, err.isTerminal() ? &err : nullptr);
        return batch::runBatchPrint(host, {.pause = options.pause});
      },
      err);
}
