// batchprint-cli on Windows: Microsoft Word through COM, from one single-threaded apartment with
// the busy-server message filter, as Word's clients have it.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <iterator>
#include <optional>

#include "app/cli/ConsoleHost.h"
#include "app/cli/Program.h"
#include "app/cli/windows/Arguments.h"
#include "app/cli/windows/ConsoleControl.h"
#include "app/cli/windows/ConsoleInput.h"
#include "app/cli/windows/ConsoleOutput.h"
#include "batch/PrintRun.h"
#include "wordauto/automation/com/Apartment.h"
#include "wordauto/automation/com/MessageFilter.h"

namespace {

// An apartment's thread must handle its window messages: COM's hidden window takes part in
// system-wide broadcasts, which would otherwise wait on this thread during every pause.
void handleWaitingMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

std::u16string names(const cli::CliOptions& options) {
  if (options.namesFile == "-") {
    if (auto typed = cli::typedText(GetStdHandle(STD_INPUT_HANDLE))) return *typed;
  }
  return cli::readNames(options.namesFile, [] { return std::string(std::istreambuf_iterator<char>(std::cin), {}); });
}

}  // namespace

int main() {
  // Piped names arrive as they are: no CR LF translation, and a Ctrl+Z byte ends nothing.
  _setmode(_fileno(stdin), _O_BINARY);
  cli::ConsoleOutput out(GetStdHandle(STD_OUTPUT_HANDLE)), err(GetStdHandle(STD_ERROR_HANDLE));
  auto command = cli::readCommandLine(cli::commandLineArguments(GetCommandLineW()), out, err);
  if (!command.options) return command.exitCode;
  auto& options = command.options;

  cli::ConsoleControl control;
  if (options->action == cli::CliOptions::Action::listCells) {
    // The list goes to standard output alone: the status lines go to standard error.
    const int code = cli::cellListExitCodeOf(
        [&] {
          const automation::com::Apartment apartment;
          const automation::com::MessageFilterRegistration filter;
          cli::ConsoleHost host(*options, {}, control.stopRequested(), err, nullptr, handleWaitingMessages);
          host.tellApplicationOn(err);
          return batch::listTemplateCells(host, batch::RunSettings{}.slowCallNotice);
        },
        out, err);
    control.runEnded();
    return code;
  }
  if (options->action == cli::CliOptions::Action::preview) {
    // The page's picture is encoded with WIC after Word has gone: the apartment outlasts the look.
    std::optional<automation::com::Apartment> apartment;
    const int code = cli::previewExitCodeOf(
        [&] {
          apartment.emplace();
          const automation::com::MessageFilterRegistration filter;
          cli::ConsoleHost host(*options, names(*options), control.stopRequested(), err, nullptr,
                                handleWaitingMessages);
          host.tellApplicationOn(err);
          return batch::previewFirstCopy(host, batch::RunSettings{}.slowCallNotice, options->furtherFields, options->header,
                                         {}, cli::photoFolderOf(*options));
        },
        options->previewFile, out, err);
    control.runEnded();
    return code;
  }
  const int code = cli::exitCodeOf(
      [&](batch::RunOutcome& soFar) {
        const automation::com::Apartment apartment;
        const automation::com::MessageFilterRegistration filter;
        cli::ConsoleHost host(*options, names(*options), control.stopRequested(), out,
                              err.isTerminal() ? &err : nullptr, handleWaitingMessages);
        host.tellApplicationOn(err);
        return cli::runFromCommandLine(host, *options, out, soFar);
      },
      err);
  control.runEnded();
  return code;
}
