#pragma once
// The command line of batchprint-cli.

#include <chrono>
#include <string>
#include <vector>

#include "app/cli/OptionWords.h"
#include "batch/PrintRun.h"

namespace cli {

struct CliOptions {
  enum class Action { print, listCells, preview, showUsage, showVersion };
  Action action = Action::print;  // --help or -h, --version: nothing else is read or checked
                                  // --cells: only the template is needed

  std::u16string templatePath;
  std::u16string row;
  std::u16string column;
  std::u16string prefix;
  std::string namesFile = "-";  // "-" is standard input; a .csv file is read as CSV (CsvNames.h)
  bool header = false;          // --header: the CSV file's first record is the column names
  std::string previewFile;      // --preview: where the first copy's page goes, as a PNG
  std::string pdfFolder;        // --pdf: each copy a PDF file there instead of a print
  int firstName = 1;            // --from: the non-blank name to start with
  std::vector<batch::FieldCell> furtherFields;  // --cell, once for each field after the first
  std::string photoFolder;  // --pictures: where a field's relative picture file is; else the names file's folder
  std::chrono::milliseconds pause = batch::RunSettings{}.pause;  // after each printed name
};

// Options take their value as the next argument or after "=" (--row=2). Throws UsageError
// saying what is wrong, or batch::ConversionError, with the window's message, when the row or
// the column is no integer.
CliOptions parseCliOptions(const std::vector<std::string>& args);

extern const char* const kUsage;
extern const char* const kVersion;  // "batchprint-cli" and the version

}  // namespace cli
