#include "bench/BenchOptions.h"

#include <charconv>
#include <optional>

#include "app/cli/OptionWords.h"

namespace bench {

const char* const kBenchUsage =
    "usage: print_bench [--first-copy | --long | --pdf-run] [--template FILE] [--rounds N] [--names N] [--badges N]\n"
    "  (no mode)     time per name against the office's own PDF export and a one-shot conversion,\n"
    "                and with each copy's cell read back; then the same per copy of the placeholder example\n"
    "                (examples/certificate-placeholders.docx) and of the badge with its photo (examples/badge.docx),\n"
    "                and the photos' preparation; --rounds N of them (20 by default, at least 3)\n"
    "  --first-copy  time from \"开始打印\" to the first copy; --rounds N (3 by default)\n"
    "  --long        the office's memory and time per name over --names N (4000 by default, at least 100),\n"
    "                then over a run of --badges N badges with their photos (1000 by default, at least 100)\n"
    "  --pdf-run     a whole run of --names N (500 by default) to PDF files by batchprint-cli --pdf,\n"
    "                against the office's own export of the filled page N times\n"
    "  --template    the template to print (the example certificate by default)\n";

namespace {

int countOf(const cli::Option& option, int least) {
  int value = 0;
  const char* end = option.value.data() + option.value.size();
  const auto [stop, error] = std::from_chars(option.value.data(), end, value);
  if (error != std::errc() || stop != end || value < least) {
    throw cli::UsageError(option.name + " 需要不小于 " + std::to_string(least) + " 的整数，而不是“" + option.value + "”");
  }
  return value;
}

}  // namespace

BenchOptions parseBenchOptions(const std::vector<std::string>& args) {
  BenchOptions options;
  bool modeGiven = false;
  std::optional<cli::Option> names, badges;  // read once the mode, which sets its least, is known
  for (std::size_t i = 0; i < args.size();) {
    const cli::Option option = cli::nextOption(args, i, {"--help", "-h", "--first-copy", "--long", "--pdf-run"});
    if (option.name == "--help" || option.name == "-h") {
      options.mode = BenchOptions::Mode::showUsage;
      return options;
    } else if (option.name == "--first-copy" || option.name == "--long" || option.name == "--pdf-run") {
      if (modeGiven) throw cli::UsageError("--first-copy、--long 和 --pdf-run 只能选一个");
      options.mode = option.name == "--long"      ? BenchOptions::Mode::longRun
                     : option.name == "--pdf-run" ? BenchOptions::Mode::pdfRun
                                                  : BenchOptions::Mode::firstCopy;
      modeGiven = true;
    } else if (option.name == "--template") {
      options.templatePath = option.value;
    } else if (option.name == "--rounds") {
      options.rounds = countOf(option, 1);
    } else if (option.name == "--names") {
      names = option;
    } else if (option.name == "--badges") {
      badges = option;
    } else {
      throw cli::UsageError("未知的选项 " + option.name);
    }
  }
  const bool longRun = options.mode == BenchOptions::Mode::longRun;
  const bool pdfRun = options.mode == BenchOptions::Mode::pdfRun;
  if (options.mode == BenchOptions::Mode::perName && options.rounds != 0 && options.rounds < 3) {
    throw cli::UsageError("每个姓名的计时 --rounds 至少为 3");
  }
  if (names && !longRun && !pdfRun) throw cli::UsageError("--names 只用于 --long 和 --pdf-run");
  // A long run reports per hundred names.
  if (names) options.names = countOf(*names, longRun ? 100 : 1);
  if (badges && !longRun) throw cli::UsageError("--badges 只用于 --long");
  if (badges) options.badges = countOf(*badges, 100);
  if (options.rounds != 0 && (longRun || pdfRun)) {
    throw cli::UsageError(std::string(longRun ? "--long" : "--pdf-run") + " 用 --names，不用 --rounds");
  }
  return options;
}

}  // namespace bench
