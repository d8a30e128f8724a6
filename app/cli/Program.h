#pragma once
// What batchprint-cli does on every platform once its start-up has prepared the platform: the
// options, the names, the exit code and what the user is told.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/CliOptions.h"
#include "app/cli/Output.h"
#include "batch/CellList.h"
#include "batch/PagePreview.h"
#include "batch/PrintRun.h"

namespace cli {

constexpr int kDone = 0;
constexpr int kFailed = 1;     // the failure's message is on standard error
constexpr int kBadUsage = 2;   // the reason and the usage are on standard error
constexpr int kStopped = 130;  // Ctrl+C: the run stopped after the current name

// What the command line asks for: the options of a print run, or the exit code of a program
// that is done already: the usage or the version written to out, or what is wrong written to
// err (the reason and the usage; for a row or column that is no integer, the window's message).
struct CommandLine {
  std::optional<CliOptions> options;
  int exitCode = kDone;
};
CommandLine readCommandLine(const std::vector<std::string>& args, Output& out, Output& err);

// The names in the file given on the command line, or in standardInput() for "-", decoded as
// NamesText.h says; a .csv file is then read as CSV, a header record and all (CsvNames.h). Fails with a message naming the file when it cannot be read, is no text or no CSV.
std::u16string readNames(const std::string& file, const std::function<std::string()>& standardInput);

// Where a field's picture file named by a relative path lies: --pictures, else the names file's
// folder, else (the names from standard input) the current folder.
std::filesystem::path photoFolderOf(const CliOptions& options);

// The print run as the command line asks for it, on the host's names: to Word's printer, or with
// --pdf each copy a PDF file in the folder, made and tried before Word starts; from the name
// --from gives, which the list must hold. The PDF files made are told on out afterwards.
batch::RunOutcome runFromCommandLine(batch::RunHost& host, const CliOptions& options, Output& out,
                                     batch::RunOutcome& soFar);

// Runs run and turns how it ended into the exit code, telling the user on err what failed or
// that the run was stopped, and where a run that did not get through its list may go on from.
// run keeps soFar up to date, so that a failure's caller knows how far it came.
int exitCodeOf(const std::function<batch::RunOutcome(batch::RunOutcome& soFar)>& run, Output& err);

// Runs look and writes the first copy's page to file as a PNG; a copy that could not be filled
// is still written, unfilled, and the reason makes it a failure.
int previewExitCodeOf(const std::function<batch::PreviewOutcome()>& look, const std::string& file, Output& out,
                      Output& err);

// Runs list and writes the cells it read to out; the exit code as for a run.
int cellListExitCodeOf(const std::function<batch::CellListOutcome()>& list, Output& out, Output& err);

}  // namespace cli
