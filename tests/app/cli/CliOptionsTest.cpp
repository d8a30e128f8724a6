// The command line of batchprint-cli, read without running anything.

#include "app/cli/CliOptions.h"

#include <gtest/gtest.h>

#include "app/cli/Program.h"
#include "base/Utf.h"
#include "batch/TextRules.h"

using cli::CliOptions;
using cli::parseCliOptions;
using namespace std::chrono_literals;

namespace {

using Args = std::vector<std::string>;

std::string shown(const Args& args) {
  std::string line;
  for (const auto& arg : args) line += "[" + arg + "] ";
  return line;
}

Args withCell(Args args) {
  for (const char* arg : {"--template", "t.docx", "--row", "1", "--column", "2"}) args.emplace_back(arg);
  return args;
}

struct CollectedOutput : cli::Output {
  std::u16string text;
  void write(std::u16string_view more) override { text += more; }
  bool isTerminal() const override { return false; }
};

}  // namespace

TEST(CliOptions, ValuesFollowTheOptionOrItsEqualsSign) {
  struct Case {
    Args args;
    std::u16string templatePath, row, column, prefix;
    std::string namesFile;
    std::chrono::milliseconds pause;
  };
  const Case cases[] = {
      {{"--template", "证书.docx", "--row", "1", "--column", "2"}, u"证书.docx", u"1", u"2", u"", "-", 5000ms},
      {{"--template=证书.docx", "--row=1", "--column=2", "--prefix=获奖者：", "--names=名单.txt", "--pause=0.5"},
       u"证书.docx",
       u"1",
       u"2",
       u"获奖者：",
       "名单.txt",
       500ms},
      // only the first "=" splits; an empty value is a value
      {{"--template=a=b.docx", "--row=$A", "--column= 2", "--prefix=", "--names=-"},
       u"a=b.docx",
       u"$A",
       u" 2",
       u"",
       "-",
       5000ms},
      // a value may itself start with dashes or hold "="
      {{"--template", "t.docx", "--row", "0x10", "--column", "-3", "--prefix", "--x=y"},
       u"t.docx",
       u"0x10",
       u"-3",
       u"--x=y",
       "-",
       5000ms},
      {{"--pause", "3600", "--template", "t", "--row", "+2", "--column", "002"},
       u"t",
       u"+2",
       u"002",
       u"",
       "-",
       3600000ms},
      // PDF files need no pause, unless one is asked for
      {{"--template", "t", "--row", "1", "--column", "1", "--pdf", "电子证书"}, u"t", u"1", u"1", u"", "-", 0ms},
      {{"--pdf", "电子证书", "--pause", "2", "--template", "t", "--row", "1", "--column", "1"},
       u"t",
       u"1",
       u"1",
       u"",
       "-",
       2000ms},
  };
  for (const auto& c : cases) {
    const CliOptions options = parseCliOptions(c.args);
    EXPECT_EQ(options.action, CliOptions::Action::print) << shown(c.args);
    EXPECT_EQ(options.templatePath, c.templatePath) << shown(c.args);
    EXPECT_EQ(options.row, c.row) << shown(c.args);
    EXPECT_EQ(options.column, c.column) << shown(c.args);
    EXPECT_EQ(options.prefix, c.prefix) << shown(c.args);
    EXPECT_EQ(options.namesFile, c.namesFile) << shown(c.args);
    EXPECT_EQ(options.pause, c.pause) << shown(c.args);
  }
}

TEST(CliOptions, HelpAndVersionWinOverEverythingAfterThem) {
  const std::pair<Args, CliOptions::Action> cases[] = {
      {{"--help"}, CliOptions::Action::showUsage},
      {{"-h"}, CliOptions::Action::showUsage},
      {{"--template", "t.docx", "--help", "--colour", "red"}, CliOptions::Action::showUsage},
      {{"--row", "abc", "-h"}, CliOptions::Action::showUsage},
      {{"--version"}, CliOptions::Action::showVersion},
      {{"--version", "--help"}, CliOptions::Action::showVersion},
  };
  for (const auto& [args, action] : cases) EXPECT_EQ(parseCliOptions(args).action, action) << shown(args);
}

TEST(CliOptions, CellsNeedOnlyTheTemplate) {
  const Args cases[] = {
      {"--template", "t.docx", "--cells"},
      {"--cells", "--template=t.docx"},
      // the boxes are not read for the list: a row that is no integer does not matter
      {"--cells", "--template", "t.docx", "--row", "x"},
  };
  for (const auto& args : cases) {
    const CliOptions options = parseCliOptions(args);
    EXPECT_EQ(options.action, CliOptions::Action::listCells) << shown(args);
    EXPECT_EQ(options.templatePath, u"t.docx") << shown(args);
  }
}

TEST(CliOptions, APreviewNeedsTheBoxesAsTheRunDoes) {
  const CliOptions options = parseCliOptions(withCell({"--preview", "第一份.png", "--names", "名单.txt"}));
  EXPECT_EQ(options.action, CliOptions::Action::preview);
  EXPECT_EQ(options.previewFile, "第一份.png");
  EXPECT_EQ(options.namesFile, "名单.txt");
}

TEST(CliOptions, HeaderGoesWithACsvNamesFile) {
  const std::pair<Args, bool> cases[] = {
      {withCell({"--names", "名单.csv", "--header"}), true},
      {withCell({"--header", "--names=名单.CSV"}), true},
      {{"--template", "t.docx", "--cells", "--header", "--names", "a.Csv"}, true},
      {withCell({"--names", "名单.csv"}), false},
  };
  for (const auto& [args, header] : cases) EXPECT_EQ(parseCliOptions(args).header, header) << shown(args);
}

TEST(CliOptions, BadUsageSaysWhatIsWrong) {
  const std::pair<Args, std::string> cases[] = {
      {{}, "缺少 --template"},
      {{"--template", "t.docx", "--row", "1"}, "缺少 --column"},
      {{"--template", "t.docx", "--row", "1", "--column"}, "选项 --column 缺少值"},
      {withCell({"--colour", "red"}), "未知的选项 --colour"},
      {withCell({"--colour=red"}), "未知的选项 --colour"},
      {withCell({"-r", "1"}), "未知的选项 -r"},
      {{"--help=yes"}, "选项 --help 不带值"},
      {{"--cells"}, "缺少 --template"},
      {{"--template", "t.docx", "--preview", "p.png", "--row", "1"}, "缺少 --column"},
      {withCell({"--preview="}), "--preview 需要图片文件的名称"},
      {withCell({"--preview", "p.png", "--cells"}), "--cells 和 --preview 只能选一个"},
      {withCell({"--cells", "--preview=p.png"}), "--cells 和 --preview 只能选一个"},
      {{"--template", "t.docx", "--cells=yes"}, "选项 --cells 不带值"},
      {{"--version="}, "选项 --version 不带值"},
      {withCell({"--pause=-1"}), "--pause 需要 0 到 3600 之间的秒数，而不是“-1”"},
      {withCell({"--pause", "soon"}), "--pause 需要 0 到 3600 之间的秒数，而不是“soon”"},
      {withCell({"--pause="}), "--pause 需要 0 到 3600 之间的秒数，而不是“”"},
      {withCell({"--header"}), "--header 只用于 .csv 名单"},  // standard input is never CSV
      {withCell({"--header", "--names", "名单.txt"}), "--header 只用于 .csv 名单"},
      {withCell({"--header", "--names", "名单.csv.txt"}), "--header 只用于 .csv 名单"},
      {withCell({"--names", "a.csv", "--header", "--names", "b.txt"}), "--header 只用于 .csv 名单"},
      {withCell({"--header=yes", "--names", "a.csv"}), "选项 --header 不带值"},
  };
  for (const auto& [args, message] : cases) {
    try {
      parseCliOptions(args);
      ADD_FAILURE() << "accepted " << shown(args);
    } catch (const cli::UsageError& e) {
      EXPECT_EQ(e.what(), message) << shown(args);
    }
  }
}

TEST(CliOptions, RowAndColumnAreCheckedAsTheWindowConvertsThem) {
  struct Case {
    std::string row, column;
    std::u16string message;  // empty: accepted
  };
  const Case cases[] = {
      {"abc", "2", u"''abc'' is not a valid integer value"},
      {"1", "", u"'''' is not a valid integer value"},
      {"x", "2.0", u"''2.0'' is not a valid integer value"},  // the column first, as the run reads it
      {"2 ", "1", u"''2 '' is not a valid integer value"},
      {"二", "1", u"''二'' is not a valid integer value"},
      {" 2", "$FF", u""},
      {"0x2", "-1", u""},  // the range is Word's affair, as in the window
      {"0", "99999", u""},
  };
  for (const auto& c : cases) {
    const Args args = {"--template", "t.docx", "--row", c.row, "--column", c.column};
    try {
      parseCliOptions(args);
      EXPECT_EQ(c.message, u"") << shown(args);
    } catch (const batch::ConversionError& e) {
      EXPECT_EQ(e.text(), c.message) << shown(args);
    }
  }
}

TEST(CliCommandLine, WhatIsWrittenWhereAndTheExitCode) {
  struct Case {
    Args args;
    std::string out, err;
    int exitCode;
    bool runs;
  };
  const std::string usage = cli::kUsage;
  const Case cases[] = {
      {{"--help"}, usage, "", cli::kDone, false},
      {{"--version"}, "batchprint-cli 1.0.0.0\n", "", cli::kDone, false},
      {{"--template", "t", "--row", "abc", "--column", "1"},
       "",
       "''abc'' is not a valid integer value.\n",
       cli::kBadUsage,
       false},
      {{"--template", "t", "--column", "2"}, "", "缺少 --row\n\n" + usage, cli::kBadUsage, false},
      {withCell({}), "", "", cli::kDone, true},
  };
  for (const auto& c : cases) {
    CollectedOutput out, err;
    const auto command = cli::readCommandLine(c.args, out, err);
    EXPECT_EQ(base::toUtf8(out.text), c.out) << shown(c.args);
    EXPECT_EQ(base::toUtf8(err.text), c.err) << shown(c.args);
    EXPECT_EQ(command.options.has_value(), c.runs) << shown(c.args);
    if (!c.runs) {
      EXPECT_EQ(command.exitCode, c.exitCode) << shown(c.args);
    }
  }
}
