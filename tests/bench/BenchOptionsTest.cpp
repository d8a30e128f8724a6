#include "bench/BenchOptions.h"

#include <gtest/gtest.h>

#include "app/cli/OptionWords.h"

using bench::BenchOptions;
using bench::parseBenchOptions;
using Mode = BenchOptions::Mode;

TEST(BenchOptions, ReadsModesAndValuesAsTheCommandLineDoes) {
  struct Case {
    std::vector<std::string> args;
    Mode mode;
    std::string templatePath;
    int rounds, names;
    int badges = 0;
  };
  const Case cases[] = {
      {{}, Mode::perName, "", 0, 0},
      {{"--template", "证书.docx", "--rounds=5"}, Mode::perName, "证书.docx", 5, 0},
      {{"--first-copy", "--rounds", "1"}, Mode::firstCopy, "", 1, 0},
      {{"--long", "--names=200", "--template=t.docx"}, Mode::longRun, "t.docx", 0, 200},
      {{"--badges", "300", "--long"}, Mode::longRun, "", 0, 0, 300},
      {{"--pdf-run"}, Mode::pdfRun, "", 0, 0},
      {{"--names", "1", "--pdf-run"}, Mode::pdfRun, "", 0, 1},  // the mode may come after its count
      // help wins over whatever is left, as it does for batchprint-cli
      {{"--help", "--bogus"}, Mode::showUsage, "", 0, 0},
      {{"--long", "-h"}, Mode::showUsage, "", 0, 0},
  };
  for (const auto& c : cases) {
    const BenchOptions options = parseBenchOptions(c.args);
    EXPECT_EQ(options.mode, c.mode) << testing::PrintToString(c.args);
    EXPECT_EQ(options.templatePath.string(), c.templatePath) << testing::PrintToString(c.args);
    EXPECT_EQ(options.rounds, c.rounds) << testing::PrintToString(c.args);
    EXPECT_EQ(options.names, c.names) << testing::PrintToString(c.args);
    EXPECT_EQ(options.badges, c.badges) << testing::PrintToString(c.args);
  }
}

TEST(BenchOptions, RefusesWhatItCannotRunWithAMessage) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"t.docx"}, "选项 t.docx 缺少值"},  // the old positional form is no template by accident
      {{"t.docx", "20"}, "未知的选项 t.docx"},
      {{"--rounds", "x"}, "--rounds 需要不小于 1 的整数，而不是“x”"},
      {{"--rounds", "2"}, "每个姓名的计时 --rounds 至少为 3"},
      {{"--long", "--names", "50"}, "--names 需要不小于 100 的整数，而不是“50”"},
      {{"--names", "99", "--long"}, "--names 需要不小于 100 的整数，而不是“99”"},  // its least follows the mode
      {{"--pdf-run", "--names", "0"}, "--names 需要不小于 1 的整数，而不是“0”"},
      {{"--names", "500"}, "--names 只用于 --long 和 --pdf-run"},
      {{"--first-copy", "--names", "500"}, "--names 只用于 --long 和 --pdf-run"},
      {{"--long", "--rounds", "5"}, "--long 用 --names，不用 --rounds"},
      {{"--long", "--badges", "99"}, "--badges 需要不小于 100 的整数，而不是“99”"},
      {{"--badges", "1000"}, "--badges 只用于 --long"},
      {{"--pdf-run", "--badges", "1000"}, "--badges 只用于 --long"},
      {{"--pdf-run", "--rounds", "5"}, "--pdf-run 用 --names，不用 --rounds"},
      {{"--long", "--first-copy"}, "--first-copy、--long 和 --pdf-run 只能选一个"},
      {{"--pdf-run", "--long"}, "--first-copy、--long 和 --pdf-run 只能选一个"},
      {{"--first-copy=1"}, "选项 --first-copy 不带值"},
  };
  for (const auto& [args, message] : cases) {
    try {
      parseBenchOptions(args);
      ADD_FAILURE() << "accepted " << testing::PrintToString(args);
    } catch (const cli::UsageError& e) {
      EXPECT_EQ(e.what(), message) << testing::PrintToString(args);
    }
  }
}
