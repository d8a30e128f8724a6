// The command line, for any arguments (the input's NUL-separated pieces): parsing either refuses
// with a usage error or the window's integer message, or gives what a reading of the arguments
// written here from the usage gives: the same action, the same values, and a row and a column
// that the integer rule accepts. Nothing else is ever thrown.

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/cli/CliOptions.h"
#include "base/Utf.h"
#include "batch/TextRules.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/ReferenceInteger.h"

namespace {

using fuzz::check;
using Args = std::vector<std::string>;

struct Expected {
  enum class Kind { print, cells, preview, usage, version, usageError, conversionError } kind = Kind::print;
  std::string templatePath, row, column, prefix, namesFile = "-", previewFile, pdfFolder, photoFolder;
  long long firstName = 1;
  bool header = false;
  std::vector<std::pair<std::int32_t, std::int32_t>> furtherFields;  // (row, column), in order
  // 5 s, or none for PDF files, unless a pause is given
  long long pauseMilliseconds = 5000;
  bool pauseGiven = false;
  std::string pauseText;   // the last --pause's value, if any
  std::string badInteger;  // for a conversion error: the box's text
};

// --pause's value: seconds from 0 to 3600, as strtod reads a number.
std::optional<long long> pauseOf(const std::string& value) {
  char* end = nullptr;
  const double seconds = std::strtod(value.c_str(), &end);
  if (value.empty() || *end != '\0' || !(seconds >= 0 && seconds <= 3600)) return std::nullopt;
  return std::llround(seconds * 1000);
}

// --from's value: a whole number from 1 to 10^9, as strtoll reads one.
std::optional<long long> firstNameOf(const std::string& value) {
  char* end = nullptr;
  errno = 0;
  const long long number = std::strtoll(value.c_str(), &end, 10);
  if (value.empty() || *end != '\0' || errno == ERANGE || number < 1 || number > 1'000'000'000) return std::nullopt;
  return number;
}

Expected refused() {
  Expected e;
  e.kind = Expected::Kind::usageError;
  return e;
}

// The usage: "--name value" or "--name=value" (split at the first "="), the last of each option
// counting; --help, -h and --version take no value and end the reading; --template must be
// there, and --row and --column both or neither (the name then goes to placeholders alone), the
// column read before the row. --cells (no value) lists the
// cells and needs only the template; --preview FILE (not empty) saves a picture and needs what a
// print needs; the two exclude each other.
Expected reading(const Args& args) {
  Expected e;
  bool haveTemplate = false, haveRow = false, haveColumn = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i], value;
    const std::size_t equals = name.find('=');
    const bool joined = name.starts_with("--") && equals != std::string::npos;
    if (joined) value = name.substr(equals + 1), name.resize(equals);
    if (name == "--help" || name == "-h" || name == "--version") {
      e.kind = joined                ? Expected::Kind::usageError
               : name == "--version" ? Expected::Kind::version
                                     : Expected::Kind::usage;
      return e;
    }
    if (name == "--cells") {
      if (joined || e.kind == Expected::Kind::preview) return refused();
      e.kind = Expected::Kind::cells;
      continue;
    }
    if (name == "--header") {
      if (joined) return refused();
      e.header = true;
      continue;
    }
    if (!joined) {
      if (i + 1 == args.size()) return refused();
      value = args[++i];
    }
    if (name == "--preview") {
      if (value.empty() || e.kind == Expected::Kind::cells) return refused();
      e.kind = Expected::Kind::preview, e.previewFile = value;
    } else if (name == "--template") {
      e.templatePath = value, haveTemplate = true;
    } else if (name == "--row") {
      e.row = value, haveRow = true;
    } else if (name == "--column") {
      e.column = value, haveColumn = true;
    } else if (name == "--prefix") {
      e.prefix = value;
    } else if (name == "--names") {
      e.namesFile = value;
    } else if (name == "--pause") {
      const auto pause = pauseOf(value);
      if (!pause) return refused();
      e.pauseMilliseconds = *pause, e.pauseText = value, e.pauseGiven = true;
    } else if (name == "--pdf") {
      if (value.empty()) return refused();
      e.pdfFolder = value;
    } else if (name == "--pictures") {
      if (value.empty()) return refused();
      e.photoFolder = value;
    } else if (name == "--from") {
      const auto first = firstNameOf(value);
      if (!first) return refused();
      e.firstName = *first;
    } else if (name == "--cell") {
      // "ROW,COLUMN", the comma ASCII or full-width; the column is read first, as the boxes are.
      const std::u16string text = base::fromUtf8(value);
      std::size_t comma = text.find(u',');
      if (comma == std::u16string::npos) comma = text.find(u'\uFF0C');
      if (comma == std::u16string::npos) return refused();
      const std::u16string parts[] = {text.substr(comma + 1), text.substr(0, comma)};
      std::int32_t numbers[2] = {};
      for (int part = 0; part < 2; ++part) {
        const auto number = fuzz::referenceInteger(parts[part]);
        if (!number) {
          e.badInteger = base::toUtf8(parts[part]);
          e.kind = Expected::Kind::conversionError;
          return e;
        }
        numbers[part] = *number;
      }
      e.furtherFields.emplace_back(numbers[1], numbers[0]);
    } else {
      return refused();
    }
  }
  if (!haveTemplate) return refused();
  if (!e.pauseGiven && !e.pdfFolder.empty()) e.pauseMilliseconds = 0;
  // PDF files, going on from a name and further cells belong to a print (a preview fills further
  // cells too).
  if (e.kind != Expected::Kind::print && (!e.pdfFolder.empty() || e.firstName != 1)) return refused();
  if (e.kind == Expected::Kind::cells && !e.furtherFields.empty()) return refused();
  // --header names the columns of a CSV names file: a name ending in ".csv", in any case.
  if (e.header) {
    std::string end = e.namesFile.size() >= 4 ? e.namesFile.substr(e.namesFile.size() - 4) : "";
    for (char& c : end) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (end != ".csv") return refused();
  }
  if (e.kind == Expected::Kind::cells) return e;
  if (!haveRow && !haveColumn) return e;
  if (!haveRow || !haveColumn) return refused();
  for (const std::string* box : {&e.column, &e.row}) {
    if (!fuzz::referenceInteger(base::fromUtf8(*box))) {
      e.badInteger = *box;
      e.kind = Expected::Kind::conversionError;
      return e;
    }
  }
  return e;
}

// A pause written plainly in decimal ("12", "0.5", "3600.000") is read exactly.
void checkPlainPause(const std::string& value, const cli::CliOptions& options) {
  const std::size_t point = value.find('.');
  const std::string whole = value.substr(0, point);
  const std::string fraction = point == std::string::npos ? "" : value.substr(point + 1);
  const auto digits = [](const std::string& s) { return s.find_first_not_of("0123456789") == std::string::npos; };
  if (whole.empty() || whole.size() > 4 || fraction.size() > 3 || !digits(whole) || !digits(fraction)) return;
  if (point != std::string::npos && fraction.empty()) return;
  const long long milliseconds = std::stoll(whole) * 1000 + std::stoll((fraction + "000").substr(0, 3));
  check(options.pause.count() == milliseconds, "a plain decimal pause is read exactly");
}

Args argumentsOf(const std::uint8_t* data, std::size_t size) {
  Args args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\0') {
      args.emplace_back();
    } else {
      args.back() += static_cast<char>(data[i]);
    }
  }
  if (args.back().empty()) args.pop_back();
  return args;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Args args = argumentsOf(data, size);
  const Expected expected = reading(args);
  using Kind = Expected::Kind;
  try {
    const cli::CliOptions options = cli::parseCliOptions(args);
    switch (options.action) {
      case cli::CliOptions::Action::showUsage:
        check(expected.kind == Kind::usage, "--help and -h show the usage");
        break;
      case cli::CliOptions::Action::showVersion:
        check(expected.kind == Kind::version, "--version shows the version");
        break;
      case cli::CliOptions::Action::print: check(expected.kind == Kind::print, "a complete command line prints"); break;
      case cli::CliOptions::Action::listCells:
        check(expected.kind == Kind::cells, "--cells lists the cells");
        check(options.templatePath == base::fromUtf8(expected.templatePath), "the template is the one given last");
        return 0;
      case cli::CliOptions::Action::preview:
        check(expected.kind == Kind::preview, "--preview saves a picture");
        check(options.previewFile == expected.previewFile, "the picture is the one given last");
        break;
    }
    if (options.action != cli::CliOptions::Action::print && options.action != cli::CliOptions::Action::preview) {
      return 0;
    }
    check(options.templatePath == base::fromUtf8(expected.templatePath), "the template is the one given last");
    check(options.row == base::fromUtf8(expected.row), "the row is the one given last");
    check(options.column == base::fromUtf8(expected.column), "the column is the one given last");
    check(options.prefix == base::fromUtf8(expected.prefix), "the prefix is the one given last");
    check(options.namesFile == expected.namesFile, "the names file is the one given last, or standard input");
    check(options.pause.count() == expected.pauseMilliseconds,
          "the pause is the one given last, or 5 s, or none for PDF files");
    check(options.pause.count() >= 0 && options.pause.count() <= 3'600'000, "the pause lies within an hour");
    // The row and the column are what the run will convert, or both left out.
    if (!options.row.empty() || !options.column.empty()) {
      check(batch::toInteger(options.row) == fuzz::referenceInteger(options.row), "the row is an integer");
      check(batch::toInteger(options.column) == fuzz::referenceInteger(options.column), "the column is an integer");
    }
    checkPlainPause(expected.pauseText, options);
    check(options.pdfFolder == expected.pdfFolder, "the PDF folder is the one given last, or none");
    check(options.photoFolder == expected.photoFolder, "the photo folder is the one given last, or none");
    check(options.header == expected.header, "--header is given or not");
    check(options.firstName == expected.firstName, "the first name is the one given last, or 1");
    check(options.furtherFields.size() == expected.furtherFields.size(), "every --cell is a further field");
    for (std::size_t i = 0; i < options.furtherFields.size() && i < expected.furtherFields.size(); ++i) {
      check(options.furtherFields[i].row == expected.furtherFields[i].first &&
                options.furtherFields[i].column == expected.furtherFields[i].second,
            "further fields go into their cells in the order given");
    }
  } catch (const cli::UsageError& e) {
    check(expected.kind == Kind::usageError, "a usage error only for a command line the usage does not allow");
    check(*e.what() != '\0', "a usage error says what is wrong");
  } catch (const batch::ConversionError& e) {
    check(expected.kind == Kind::conversionError, "an integer message only for a row or column that is no integer");
    check(e.text() == u"''" + base::fromUtf8(expected.badInteger) + u"'' is not a valid integer value",
          "the message names the column before the row");
  }
  return 0;
}
