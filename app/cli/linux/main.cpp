// batchprint-cli on Linux: "Word.application" is our own server on LibreOffice, in this process.

#include <unistd.h>

#include <atomic>

#include "app/cli/ConsoleHost.h"
#include "app/cli/Program.h"
#include "app/cli/linux/FileOutput.h"
#include "app/cli/linux/StandardInput.h"
#include "app/linux/StopSignals.h"
#include "batch/PrintRun.h"
#include "wordserver/WordServer.h"

namespace {

std::atomic<bool> interrupted{false};

// The second stop signal: nothing of the run may stay behind, the office least of all.
[[noreturn]] void endNow() {
  wordserver::endAllNow();
  static constexpr char kText[] = "已立即中断：办公软件已结束，其余姓名没有打印。\n";
  (void)!write(STDERR_FILENO, kText, sizeof kText - 1);
  _exit(cli::kStopped);
}

}  // namespace

int main(int argc, char** argv) {
  cli::FileOutput out(stdout), err(stderr);
  const auto command = cli::readCommandLine({argv + 1, argv + argc}, out, err);
  if (!command.options) return command.exitCode;
  const cli::CliOptions& options = *command.options;

  // Ctrl+C, SIGTERM or SIGHUP lets the current name finish; a second one ends the program at
  // once, and the office goes with it.
  const app::StopSignals stopSignals(interrupted, endNow);

  if (options.action == cli::CliOptions::Action::listCells) {
    // The list goes to standard output alone: the status lines go to standard error.
    return cli::cellListExitCodeOf(
        [&] {
          const auto registration = wordserver::registerWordApplication();
          cli::ConsoleHost host(options, {}, interrupted, err, nullptr);
          return batch::listTemplateCells(host, batch::RunSettings{}.slowCallNotice);
        },
        out, err);
  }
  if (options.action == cli::CliOptions::Action::preview) {
    return cli::previewExitCodeOf(
        [&] {
          const auto registration = wordserver::registerWordApplication();
          auto names =
              cli::readNames(options.namesFile, [] { return cli::readStandardInput(interrupted); });
          cli::ConsoleHost host(options, std::move(names), interrupted, err, nullptr);
          return batch::previewFirstCopy(host, batch::RunSettings{}.slowCallNotice, options.furtherFields, options.header,
                                         {}, cli::photoFolderOf(options));
        },
        options.previewFile, out, err);
  }
  return cli::exitCodeOf(
      [&](batch::RunOutcome& soFar) {
        const auto registration = wordserver::registerWordApplication();
        auto names =
            cli::readNames(options.namesFile, [] { return cli::readStandardInput(interrupted); });
        cli::ConsoleHost host(options, std::move(names), interrupted, out, err.isTerminal() ? &err : nullptr);
        return cli::runFromCommandLine(host, options, out, soFar);
      },
      err);
}
