// batchprint-cli as a user runs it: the real program, LibreOffice and a PDF folder.

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <tuple>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "files/TempFolder.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/Files.h"
#include "tests/pictures/PictureFixtures.h"

using testing::HasSubstr;
using testing::StartsWith;
namespace fs = std::filesystem;

namespace {

const std::string kCli = BATCHPRINT_BINARY_DIR "/bin/batchprint-cli";
const fs::path kFixtures = BATCHPRINT_SOURCE_DIR "/tests/fixtures";

struct Cli : testing::Test {
  files::TempFolder folder{"batchprint-cli-test"};
  fs::path output = folder.path() / "pdf";
  fs::path templatePath = folder.path() / "证书.docx";

  Cli() { fs::copy_file(kFixtures / "table.docx", templatePath); }

  testsupport::ProgramResult run(std::vector<std::string> args, testsupport::ProgramOptions options = {}) {
    args.insert(args.begin(), kCli);
    options.environment["BATCHPRINT_PRINTER"] = "pdf:" + output.string();
    auto result = testsupport::runProgram(args, options);
    EXPECT_TRUE(testsupport::officesStartedBy(result.pid).empty()) << "an office outlived the program";
    return result;
  }
  fs::path file(const std::string& name, const std::string& text) {
    const fs::path path = folder.path() / name;
    testsupport::writeFile(path, text);
    return path;
  }
  int pdfCount() const {
    if (!fs::exists(output)) return 0;
    return static_cast<int>(std::distance(fs::directory_iterator(output), fs::directory_iterator()));
  }
};

}  // namespace

TEST_F(Cli, PrintsNamesFromAFileOrStandardInput) {
  const std::string names = "张三\n\n  李四 \n";
  const auto names_file = file("名单.txt", "\xEF\xBB\xBF" + names);
  const std::string statuses = "状态：正在打印张三\n状态：正在打印李四\n状态：完成任务\n";
  struct Case {
    std::vector<std::string> source;
    std::string input;
  };
  // GBK as Notepad saves "ANSI" on Chinese Windows, UTF-16 as Excel saves "Unicode text"
  const auto gbk = file("gbk.txt", "\xD5\xC5\xC8\xFD\r\n\r\n  \xC0\xEE\xCB\xC4 \r\n");
  const auto utf16 = file("utf16.txt", std::string("\xFF\xFE\x20\x5F\x09\x4E\n\x00\x4E\x67\xDB\x56\n\x00", 14));
  const Case cases[] = {{{"--names", names_file.string()}, ""},
                        {{"--names", "-"}, names},
                        {{}, names},
                        {{"--names=" + gbk.string()}, ""},
                        {{"--names", utf16.string()}, ""}};
  int printed = 0;
  for (const auto& c : cases) {
    std::vector<std::string> args = {
        "--template", templatePath.string(), "--row", "1", "--column", " 2", "--prefix", "优秀：", "--pause", "0"};
    args.insert(args.end(), c.source.begin(), c.source.end());
    const auto result = run(args, {.input = c.input});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, statuses);
    EXPECT_EQ(result.err, "");  // progress only on a terminal
    EXPECT_EQ(pdfCount(), printed += 2);
  }
  EXPECT_TRUE(fs::exists(output / "0002-李四 (5).pdf"));
}

TEST_F(Cli, ShowsProgressOnATerminal) {
  const auto result = run({"--template", templatePath.string(), "--row", "1", "--column", "1", "--pause", "0"},
                          {.input = "张三\n\n李四\n", .errorOnTerminal = true});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "状态：正在打印张三\n状态：正在打印李四\n状态：完成任务\n");
  EXPECT_THAT(result.err, HasSubstr("第 1 个，共 2 个"));
  EXPECT_THAT(result.err, HasSubstr("第 2 个，共 2 个"));
}

TEST_F(Cli, FailuresGoToStandardErrorWithExitCodeOne) {
  struct Case {
    std::string templateArg, row, column, names;
    std::string out, err;
  };
  const std::string missing = (folder.path() / "缺少.docx").string();
  const Case cases[] = {
      {templatePath.string(), "9", "1", "张三", "状态：正在打印张三\n", "表格中没有第 9 行第 1 列的单元格.\n"},
      {missing, "1", "1", "张三", "", "无法打开模板文件“" + missing + "”：文件不存在.\n"},
  };
  for (const auto& c : cases) {
    const auto result =
        run({"--template", c.templateArg, "--row", c.row, "--column", c.column, "--pause", "0"}, {.input = c.names});
    EXPECT_EQ(result.exitCode, 1) << c.err;
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
  }
  EXPECT_EQ(pdfCount(), 0);
}

TEST_F(Cli, NamesThatAreNoTextOrCannotBeReadAreRefusedBeforeTheOfficeStarts) {
  const auto binary = file("名单.bin", std::string("\x89PNG\r\n\x1A\n\0\0", 10));
  const auto nul = file("nul.txt", std::string("张三\n李四\0", 14));
  const fs::path missing = folder.path() / "无.txt";
  struct Case {
    std::vector<std::string> source;
    std::string input;
    std::string err;
  };
  const Case cases[] = {
      {{"--names", binary.string()},
       "",
       "姓名名单“" + binary.string() + "”不是文本文件（第 2 行有控制字符 U+001A）.\n"},
      {{"--names", nul.string()}, "", "姓名名单“" + nul.string() + "”不是文本文件（第 2 行有控制字符 U+0000）.\n"},
      {{}, "\xD5\xC5\xFF", "姓名名单“标准输入”不是文本文件（既不是 UTF-8 也不是 GB18030（GBK）编码的文本）.\n"},
      {{"--names", folder.path().string()},
       "",
       "无法读取姓名名单“" + folder.path().string() + "”：这是文件夹，不是文件.\n"},
      {{"--names", missing.string()}, "", "无法读取姓名名单“" + missing.string() + "”：没有那个文件或目录.\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--template", templatePath.string(), "--row", "1", "--column", "1"};
    args.insert(args.end(), c.source.begin(), c.source.end());
    const auto result = run(args, {.input = c.input});
    EXPECT_EQ(result.exitCode, 1) << c.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.err);
  }
  EXPECT_EQ(pdfCount(), 0);
}

// Root reads every file, so the program is run as nobody, who may not enter the test's private
// folder.
TEST_F(Cli, NamesFileWithoutReadPermissionSaysSo) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run the program as another user";
  const auto names = file("名单.txt", "张三\n");
  const auto result =
      testsupport::runProgram({"/usr/sbin/runuser", "-u", "nobody", "--", kCli, "--template", templatePath.string(),
                               "--row", "1", "--column", "1", "--names", names.string()});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "无法读取姓名名单“" + names.string() + "”：权限不够.\n");
}

TEST_F(Cli, BadRowOrColumnIsToldBeforeTheOfficeStartsAndAlsoForAnEmptyList) {
  // The template is missing too: had the office started, opening it would have failed first.
  const std::string missing = (folder.path() / "缺少.docx").string();
  struct Case {
    std::string row, column, names;
    std::string err;
  };
  const Case cases[] = {
      {"abc", "2", "张三\n", "''abc'' is not a valid integer value.\n"},
      {"1", "", "张三\n", "'''' is not a valid integer value.\n"},
      {"x", "2.0", "", "''2.0'' is not a valid integer value.\n"},
      {"2 ", "1", "\n\n", "''2 '' is not a valid integer value.\n"},
  };
  for (const auto& c : cases) {
    const auto result = run({"--template", missing, "--row=" + c.row, "--column", c.column}, {.input = c.names});
    EXPECT_EQ(result.exitCode, 2) << c.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.err);
  }
}

TEST_F(Cli, HelpAndVersionGoToStandardOutput) {
  for (const char* option : {"--help", "-h"}) {
    const auto result = run({"--template", templatePath.string(), option});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_THAT(result.out, StartsWith("用法：batchprint-cli --template"));
    EXPECT_EQ(result.err, "");
  }
  const auto version = run({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "batchprint-cli 1.0.0.0\n");
  EXPECT_EQ(pdfCount(), 0);
}

TEST_F(Cli, BadUsageExitsTwoWithTheUsage) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--template", "t.docx", "--row", "1"},
      {"--template", "t.docx", "--row", "1", "--column"},
      {"--template", "t.docx", "--row", "1", "--column", "1", "--colour", "red"},
      {"--template", "t.docx", "--row", "1", "--column", "1", "--pause", "-1"},
      {"--template", "t.docx", "--row", "1", "--column", "1", "--pause", "soon"},
  };
  for (const auto& args : cases) {
    const auto result = run(args);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_THAT(result.err, HasSubstr("用法：batchprint-cli --template"));
    EXPECT_EQ(result.out, "");
  }
}

TEST_F(Cli, CtrlCStopsAfterTheCurrentNameCutsItsPauseShortAndShutsTheOfficeDown) {
  // Without the pause cut short, the hour would outlast the test's limit.
  const auto result = run({"--template", templatePath.string(), "--row", "1", "--column", "1", "--pause", "3600"},
                          {.input = "张三\n李四\n王五\n", .interruptWhenOutputHas = "状态：正在打印张三\n"});
  EXPECT_EQ(result.exitCode, 130) << result.err;
  EXPECT_EQ(result.out, "状态：正在打印张三\n状态：已停止，打印了 1 份；从第 2 个姓名继续\n");
  EXPECT_EQ(result.err, "已中断：其余姓名没有打印。\n从第 2 个姓名继续：--from 2\n");
  EXPECT_EQ(pdfCount(), 1);
}

TEST_F(Cli, CtrlCBeforeTheFirstCopyPrintsNothing) {
  const auto names = file("名单.txt", "张三\n李四\n");
  const std::vector<std::string> args = {"--template", templatePath.string(), "--row", "1", "--column", "1"};
  struct Case {
    const char* when;
    std::vector<std::string> source;
    testsupport::ProgramOptions options;
  };
  // Ctrl+C comes once the program takes it: before that it would only end the program.
  const auto readingNames = [](const testsupport::RunningProgram& program) {
    return program.unreadInput == 0 && testsupport::handlesSignal(program.pid, SIGINT);
  };
  const auto officeStarting = [](const testsupport::RunningProgram& program) {
    return !testsupport::officesStartedBy(program.pid).empty();
  };
  const Case cases[] = {
      // names still typed at a terminal: its input has not ended, what was typed is read
      {"while reading names", {}, {.input = "张三\n", .interruptWhen = readingNames, .inputStaysOpen = true}},
      {"while the office starts", {"--names", names.string()}, {.interruptWhen = officeStarting}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> all = args;
    all.insert(all.end(), c.source.begin(), c.source.end());
    const auto result = run(all, c.options);
    EXPECT_EQ(result.exitCode, 130) << c.when << ": " << result.err;
    EXPECT_EQ(result.out, "状态：已停止，打印了 0 份\n") << c.when;
    EXPECT_THAT(result.err, StartsWith("已中断")) << c.when;
  }
  EXPECT_EQ(pdfCount(), 0);
}

// A stop by signal, the first after the current name, a second at once: either way the office,
// its private folder and pipe, and any half-written copy are gone when the program has ended.
TEST_F(Cli, StopSignalsLeaveNothingBehind) {
  struct Case {
    const char* what;
    std::vector<int> signals;
    std::string err;
  };
  const Case cases[] = {
      {"SIGTERM", {SIGTERM}, "已中断"},
      {"SIGHUP", {SIGHUP}, "已中断"},
      {"a second Ctrl+C", {SIGINT, SIGINT}, "已立即中断"},
      {"SIGTERM, then SIGINT", {SIGTERM, SIGINT}, "已立即中断"},
  };
  int printed = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path temporary = folder.path() / ("tmp " + std::to_string(printed));
    fs::create_directory(temporary);
    const auto result = run({"--template", templatePath.string(), "--row", "1", "--column", "1"},
                            {.input = "张三\n李四\n王五\n",
                             .environment = {{"TMPDIR", temporary.string()}},
                             .interruptWhenOutputHas = "状态：正在打印张三\n",
                             .interruptSignals = c.signals});
    EXPECT_EQ(result.exitCode, 130) << result.err;
    EXPECT_THAT(result.err, StartsWith(c.err));
    EXPECT_TRUE(fs::is_empty(temporary));
    const std::string pipe =
        "/tmp/OSL_PIPE_" + std::to_string(getuid()) + "_batchprint-" + std::to_string(result.pid) + "-";
    for (const auto& entry : fs::directory_iterator("/tmp")) EXPECT_FALSE(entry.path().string().starts_with(pipe));
    // Copies are whole or absent.
    if (fs::exists(output)) {
      for (const auto& entry : fs::directory_iterator(output)) {
        EXPECT_TRUE(entry.path().filename().string().starts_with("0001-张三")) << entry.path();
        EXPECT_THAT(testsupport::readFile(entry.path()), testing::EndsWith("%%EOF\n")) << entry.path();
      }
    }
    EXPECT_LE(pdfCount() - printed, 1);
    printed = pdfCount();
  }
}

// As an ordinary user, since root reads any file: the office would call it no document at all.
TEST_F(Cli, UnreadableTemplateSaysWhy) {
  constexpr int kNobody = 65534;
  if (getuid() != 0) GTEST_SKIP() << "needs root to run the program as another user";
  fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  const fs::path temporary = folder.path() / "tmp", home = folder.path() / "home";
  for (const auto& own : {temporary, home}) {
    fs::create_directory(own);
    ASSERT_EQ(chown(own.c_str(), kNobody, kNobody), 0);
  }
  fs::permissions(templatePath, fs::perms::none);
  const auto result = testsupport::runProgram(
      {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", kCli, "--template",
       templatePath.string(), "--row", "1", "--column", "1", "--pause", "0"},
      {.input = "张三\n",
       .environment = {
           {"TMPDIR", temporary.string()}, {"HOME", home.string()}, {"BATCHPRINT_PRINTER", "pdf:" + output.string()}}});
  EXPECT_TRUE(testsupport::officesStartedBy(result.pid).empty()) << "an office outlived the program";
  EXPECT_EQ(result.exitCode, 1) << result.err;
  EXPECT_EQ(result.err, "无法打开模板文件“" + templatePath.string() + "”：没有读取这个文件的权限.\n");
  EXPECT_TRUE(fs::is_empty(temporary));
  EXPECT_EQ(pdfCount(), 0);
}

// The list of cells is what the run fills: every cell it lists, given to --row and --column, is
// the cell whose text the printed page shows replaced.
TEST_F(Cli, CellsListWhatTheRunFillsAndPrintNothing) {
  const auto pageText = [](const fs::path& pdf) {
    return testsupport::runProgram({"/usr/bin/pdftotext", pdf.string(), "-"}).out;
  };
  for (const char* fixture : {"vmerge.docx", "uneven.docx"}) {
    const fs::path copy = folder.path() / fixture;
    fs::copy_file(kFixtures / fixture, copy);
    const std::string before = testsupport::readFile(copy);
    output = folder.path() / (std::string("pdf-") + fixture);
    // The names are not read: standard input stays open, and reading it would never end.
    const auto listed = run({"--template", copy.string(), "--cells"}, {.inputStaysOpen = true});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(pdfCount(), 0) << fixture;
    EXPECT_EQ(testsupport::readFile(copy), before) << fixture;

    // "第 2 行：[1] R2C1 | [2] （被上方合并的单元格占用） | [3] R2C3"
    int row = 0, cells = 0;
    std::istringstream lines(listed.out);
    for (std::string line; std::getline(lines, line);) {
      ASSERT_THAT(line, StartsWith("第 " + std::to_string(++row) + " 行：")) << listed.out;
      std::istringstream parts(line.substr(line.find("：") + std::string("：").size()));
      for (std::string part; std::getline(parts, part, '|');) {
        const auto open = part.find('['), close = part.find(']');
        const std::string column = part.substr(open + 1, close - open - 1), text = part.substr(close + 2);
        const std::string shown = text.substr(0, text.find_last_not_of(' ') + 1);
        if (shown.starts_with("（被上方合并")) continue;
        ++cells;
        output = folder.path() / (std::string("pdf-") + fixture + "-" + std::to_string(row) + "-" + column);
        const auto printed = run({"--template", copy.string(), "--row", std::to_string(row), "--column", column,
                                  "--pause", "0"},
                                 {.input = "填写者\n"});
        ASSERT_EQ(printed.exitCode, 0) << fixture << " (" << row << "," << column << "): " << printed.err;
        // A line of its own: the other cells' texts hold the same letters ("T2R2C2").
        const std::string page = "\n" + pageText(*fs::directory_iterator(output));
        EXPECT_THAT(page, HasSubstr("\n填写者\n")) << fixture << " (" << row << "," << column << ")";
        EXPECT_THAT(page, testing::Not(HasSubstr("\n" + shown + "\n"))) << fixture << " (" << row << "," << column << ")";
      }
    }
    EXPECT_GT(cells, 5) << listed.out;
  }
}

// The preview is the copy the run prints: drawn alike (96 pixels per inch), every dark pixel of
// the preview lies within 2.5 pixels of one of the printed page, and the other way round, but for
// a few the two renderers place differently; another name's page is clearly further off.
TEST_F(Cli, PreviewIsThePrintedFirstCopysPage) {
  const fs::path certificate = folder.path() / "certificate.docx";
  fs::copy_file(BATCHPRINT_SOURCE_DIR "/examples/certificate.docx", certificate);
  const std::vector<std::string> boxes = {"--template", certificate.string(), "--row", "1", "--column", "2",
                                          "--prefix", "获奖者：", "--pause", "0"};
  const fs::path picture = folder.path() / "第一份.png";
  std::vector<std::string> previewArgs = boxes;
  previewArgs.insert(previewArgs.end(), {"--preview", picture.string()});
  const auto previewed = run(previewArgs, {.input = "\n王小明\n李四\n"});
  ASSERT_EQ(previewed.exitCode, 0) << previewed.err;
  EXPECT_EQ(previewed.out, "第一份的预览已保存为“" + picture.string() + "”：第 1 行第 2 列填写了“获奖者：王小明”\n");
  EXPECT_EQ(pdfCount(), 0);
  EXPECT_FALSE(fs::exists(picture.string() + ".part"));

  const auto magick = [](std::vector<std::string> args) {
    args.insert(args.begin(), "/usr/bin/convert");
    const auto result = testsupport::runProgram(args);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return result.out;
  };
  // The dark pixels, white on black.
  const auto ink = [&](const fs::path& png) {
    const fs::path inked = png.string() + ".ink.png";
    magick({png.string(), "-colorspace", "gray", "-threshold", "50%", "-negate", inked.string()});
    return inked;
  };
  // How many of a's dark pixels have none of b's within 2.5 pixels.
  const auto strays = [&](const fs::path& a, const fs::path& b) {
    const fs::path near = folder.path() / "near.png";
    magick({b.string(), "-morphology", "Dilate", "Disk:2.5", near.string()});
    return std::stol(magick({a.string(), near.string(), "-compose", "minus_src", "-composite", "-format",
                             "%[fx:round(mean*w*h)]", "info:"}));
  };
  const fs::path previewInk = ink(picture);
  const auto printedInk = [&](const std::string& name) {
    output = folder.path() / ("pdf-" + name);
    const auto printed = run(boxes, {.input = name + "\n"});
    EXPECT_EQ(printed.exitCode, 0) << printed.err;
    const fs::path page = folder.path() / ("printed-" + name);
    const auto rendered =
        testsupport::runProgram({"/usr/bin/pdftoppm", "-r", "96", "-f", "1", "-l", "1", "-png", "-singlefile",
                                 fs::directory_iterator(output)->path().string(), page.string()});
    EXPECT_EQ(rendered.exitCode, 0) << rendered.err;
    return ink(page.string() + ".png");
  };
  const fs::path same = printedInk("王小明"), other = printedInk("李四");
  EXPECT_EQ(magick({previewInk.string(), "-format", "%wx%h", "info:"}), magick({same.string(), "-format", "%wx%h", "info:"}));
  const long sameStrays = std::max(strays(previewInk, same), strays(same, previewInk));
  const long otherStrays = std::max(strays(previewInk, other), strays(other, previewInk));
  EXPECT_LT(sameStrays, 200);
  EXPECT_LT(sameStrays * 2, otherStrays) << sameStrays << " stray pixels against the same name, " << otherStrays
                                         << " against another";
}

namespace {

std::string pdfText(const fs::path& pdf) { return testsupport::runProgram({"/usr/bin/pdftotext", pdf.string(), "-"}).out; }

std::vector<std::string> filesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// Each copy a PDF file named after its person; a second run into the folder overwrites nothing,
// and every file holds its own person's name.
TEST_F(Cli, PdfFilesAreNamedAfterEachPersonAndASecondRunOverwritesNone) {
  const fs::path pdfs = folder.path() / "证书 PDF";
  const std::vector<std::string> args = {"--template", templatePath.string(), "--row", "1", "--column", "1",
                                         "--pause",    "0",                   "--pdf", pdfs.string()};
  const auto first = run(args, {.input = "张三\na/b\n张三\n"});
  EXPECT_EQ(first.exitCode, 0) << first.err;
  EXPECT_THAT(first.out, HasSubstr("中保存了 3 个 PDF 文件"));
  const auto second = run(args, {.input = "张三\n"});
  EXPECT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(filesIn(pdfs),
            (std::vector<std::string>{"0001-张三 (2).pdf", "0001-张三.pdf", "0002-a_b.pdf", "0003-张三.pdf"}));
  for (const auto& [file, name] : std::vector<std::pair<std::string, std::string>>{
           {"0001-张三.pdf", "张三"}, {"0002-a_b.pdf", "a/b"}, {"0001-张三 (2).pdf", "张三"}}) {
    EXPECT_THAT(pdfText(pdfs / file), HasSubstr(name)) << file;
  }
  EXPECT_EQ(pdfCount(), 0) << "the printer printed";

  // A file where the folder should be is refused before the office starts.
  const fs::path notAFolder = file("pdf", "x");
  auto refusedArgs = args;
  refusedArgs.back() = notAFolder.string();
  const auto refused = run(refusedArgs, {.input = "张三\n"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_THAT(refused.err, HasSubstr("这是一个文件，不是文件夹"));
  EXPECT_EQ(refused.out, "");
}

// A run stopped or failed says where to go on; --from goes on from there and numbers its copies
// as the first run would have, so the two runs' files line up.
TEST_F(Cli, FromGoesOnWhereAStoppedRunLeftOffNumberingAlike) {
  const fs::path pdfs = folder.path() / "pdf-files";
  const std::vector<std::string> args = {"--template", templatePath.string(), "--row", "1", "--column", "1",
                                         "--pdf",      pdfs.string()};
  const std::string names = "张三\n\n李四\n王五\n";
  auto stopping = args;
  stopping.insert(stopping.end(), {"--pause", "3600"});
  const auto stopped = run(stopping, {.input = names, .interruptWhenOutputHas = "状态：正在打印张三\n"});
  EXPECT_EQ(stopped.exitCode, 130);
  EXPECT_THAT(stopped.err, HasSubstr("从第 2 个姓名继续：--from 2\n"));

  auto goingOn = args;
  goingOn.insert(goingOn.end(), {"--pause", "0", "--from", "2"});
  const auto went = run(goingOn, {.input = names});
  EXPECT_EQ(went.exitCode, 0) << went.err;
  EXPECT_EQ(went.out, "状态：正在打印李四\n状态：正在打印王五\n状态：完成任务\n已在“" + pdfs.string() +
                          "”中保存了 2 个 PDF 文件\n");
  EXPECT_EQ(filesIn(pdfs), (std::vector<std::string>{"0001-张三.pdf", "0002-李四.pdf", "0003-王五.pdf"}));

  // A failure on the way says where to go on too: here the template gone before the run.
  auto failing = goingOn;
  failing[1] = (folder.path() / "gone.docx").string();
  const auto failed = run(failing, {.input = names});
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_THAT(failed.err, HasSubstr("从第 2 个姓名继续：--from 2\n"));

  // Past the list's end there is nothing to go on with: refused before the office starts.
  goingOn.back() = "4";
  const auto beyond = run(goingOn, {.input = names});
  EXPECT_EQ(beyond.exitCode, 1);
  EXPECT_THAT(beyond.err, HasSubstr("名单上只有 3 个姓名，没有第 4 个"));
}

// A line of three tab-separated fields fills three cells: the first after the prefix, the other
// two as they are; a cell the table lacks is refused before the first copy, naming its field.
// The images of a PDF as pdfimages lists them: width × height of each, in the page's order.
std::vector<std::pair<int, int>> pdfImages(const fs::path& pdf) {
  const auto listed = testsupport::runProgram({"/usr/bin/pdfimages", "-list", pdf.string()});
  EXPECT_EQ(listed.exitCode, 0) << listed.err;
  std::vector<std::pair<int, int>> images;
  std::istringstream lines(listed.out);
  std::string line;
  std::getline(lines, line), std::getline(lines, line);  // the heading and its rule
  for (int page, number, width, height; lines >> page >> number;) {
    std::string type;
    lines >> type >> width >> height;
    images.emplace_back(width, height);
    std::getline(lines, line);
  }
  return images;
}

// A field that names a picture file puts that picture into its cell, taken from the names file's
// folder or --pictures, made upright and scaled down; a list with a picture that cannot be used
// prints nothing and names the lines. The copies' PDFs hold the picture once, the cell's text gone.
TEST_F(Cli, PhotosGoIntoTheirCellsFittedAndAreCheckedBeforeTheFirstCopy) {
  using namespace picturetest;
  fs::create_directories(folder.path() / "照片");
  writeBytes(folder.path() / "照片" / "张三.png", pngOf(quarters(300, 400, 3)));
  // A phone's photo: large, stored on its side
  writeBytes(folder.path() / "照片" / "李四.JPG", jpegOf(quarters(2000, 1500, 3), 6));
  const fs::path pdfs = folder.path() / "工作证";
  const auto names = file("名单.csv", "姓名,照片\r\n张三,照片/张三.png\r\n李四,照片/李四.JPG\r\n王五,照片/张三.png\r\n");
  const std::vector<std::string> args = {"--template", templatePath.string(), "--row", "1", "--column", "1",
                                         "--cell", "2,2", "--header", "--pdf", pdfs.string()};
  auto photos = args;
  photos.insert(photos.end(), {"--names", names.string()});
  const auto result = run(photos);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // Each copy holds its picture once, upright: the phone's photo stands as the other does. The
  // cell's row is one line high and stays so: the office puts the small picture out at its size.
  for (const char* pdf : {"0001-张三.pdf", "0002-李四.pdf", "0003-王五.pdf"}) {
    const auto images = pdfImages(pdfs / pdf);
    ASSERT_EQ(images.size(), 1u) << pdf;
    EXPECT_NEAR(double(images[0].first) / images[0].second, 0.75, 0.05) << pdf;
  }
  const std::string first = pdfText(pdfs / "0001-张三.pdf");
  EXPECT_THAT(first, HasSubstr("张三"));
  EXPECT_THAT(first, testing::Not(HasSubstr("\nR2C2")));
  EXPECT_THAT(first, testing::Not(HasSubstr("张三.png")));

  // From standard input, the names are read from here, or from --pictures.
  const fs::path elsewhere = folder.path() / "别处";
  auto fromInput = args;
  fromInput.back() = elsewhere.string();
  fromInput.insert(fromInput.end(), {"--pictures", (folder.path() / "照片").string()});
  fromInput.erase(std::ranges::find(fromInput, "--header"));
  const auto input = run(fromInput, {.input = "赵六\t张三.png\n"});
  EXPECT_EQ(input.exitCode, 0) << input.err;
  EXPECT_EQ(pdfImages(elsewhere / "0001-赵六.pdf").size(), 1u);

  // Unusable pictures: a text file named .jpg, a missing one, a folder; nothing is printed.
  testsupport::writeFile(folder.path() / "照片" / "假.jpg", "这不是图片");
  fs::create_directories(folder.path() / "照片" / "夹.png");
  const fs::path refusedPdfs = folder.path() / "未打印";
  auto refusedArgs = args;
  refusedArgs.back() = refusedPdfs.string();
  refusedArgs.insert(refusedArgs.end(),
                     {"--names", file("坏.csv", "姓名,照片\r\n张三,照片/张三.png\r\n甲,照片/假.jpg\r\n乙,照片/无.png\r\n"
                                              "丙,照片/夹.png\r\n")
                                     .string()});
  const auto refused = run(refusedArgs);
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_THAT(refused.err, HasSubstr("名单中有 3 张照片无法使用，没有打印任何一份"));
  for (const char* line : {"第 3 行（甲）的“照片/假.jpg”：", "第 4 行（乙）的“照片/无.png”：", "第 5 行（丙）的“照片/夹.png”："}) {
    EXPECT_THAT(refused.err, HasSubstr(line)) << refused.err;
  }
  EXPECT_FALSE(fs::exists(refusedPdfs) && !fs::is_empty(refusedPdfs));
}

// The badge example as the README prints it: five badges, each one page holding its photo once,
// upright (the phone's photo too), beside its name, department and number. A placeholder's photo
// goes where the placeholder stood, in a header's text box.
TEST_F(Cli, BadgeExamplePutsEachPersonsPhotoInItsCell) {
  const fs::path pdfs = folder.path() / "工作证";
  const auto result = run({"--template", BATCHPRINT_SOURCE_DIR "/examples/badge.docx", "--names",
                           BATCHPRINT_SOURCE_DIR "/examples/badges.csv", "--header", "--row", "2", "--column", "2",
                           "--cell", "1,1", "--cell", "3,2", "--cell", "4,2", "--pdf", pdfs.string()});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::vector<std::string> badges = {"0001-张三.pdf", "0002-李四.pdf", "0003-欧阳晓雯.pdf", "0004-陈一鸣.pdf",
                                           "0005-王小明.pdf"};
  EXPECT_EQ(filesIn(pdfs), badges);
  for (const std::string& badge : badges) {
    const auto images = pdfImages(pdfs / badge);
    ASSERT_EQ(images.size(), 1u) << badge;
    EXPECT_NEAR(double(images[0].first) / images[0].second, 0.75, 0.03) << badge;
    EXPECT_THAT(testsupport::runProgram({"/usr/bin/pdfinfo", (pdfs / badge).string()}).out,
                testing::ContainsRegex("Pages: +1\n"))
        << badge;
    EXPECT_THAT(pdfText(pdfs / badge), testing::Not(HasSubstr("photos/"))) << badge;
  }
  EXPECT_THAT(pdfText(pdfs / "0005-王小明.pdf"), HasSubstr("LZ2026005"));

  // The preview puts the first person's photo in and says so.
  const fs::path png = folder.path() / "工作证.png";
  const auto look = run({"--template", BATCHPRINT_SOURCE_DIR "/examples/badge.docx", "--names",
                         BATCHPRINT_SOURCE_DIR "/examples/badges.csv", "--header", "--row", "2", "--column", "2",
                         "--cell", "1,1", "--cell", "3,2", "--cell", "4,2", "--preview", png.string()});
  ASSERT_EQ(look.exitCode, 0) << look.err;
  EXPECT_THAT(look.out, HasSubstr("第 1 行第 1 列放入了照片“photos/张三.png”"));
  EXPECT_TRUE(fs::file_size(png) > 0);

  fs::copy_file(kFixtures / "placeholders.docx", folder.path() / "占位符.docx");
  fs::create_directories(folder.path() / "照片");
  picturetest::writeBytes(folder.path() / "照片" / "框.png", picturetest::pngOf(picturetest::quarters(40, 30, 3)));
  const fs::path framed = folder.path() / "框";
  const auto names = file("框.csv", "姓名,奖项,首页,页眉框\r\n张三,一等奖,首页甲,照片/框.png\r\n");
  const auto placeholder = run({"--template", (folder.path() / "占位符.docx").string(), "--names", names.string(),
                                "--header", "--pdf", framed.string()});
  ASSERT_EQ(placeholder.exitCode, 0) << placeholder.err;
  const std::string text = pdfText(framed / "0001-张三.pdf");
  EXPECT_THAT(text, testing::Not(HasSubstr("页眉框")));
  EXPECT_THAT(text, testing::Not(HasSubstr("框.png")));
  // the header's text box shows on the pages after the first
  EXPECT_GE(pdfImages(framed / "0001-张三.pdf").size(), 1u);
}

TEST_F(Cli, FieldsOfEachLineFillTheirCells) {
  const fs::path pdfs = folder.path() / "fields";
  const std::vector<std::string> args = {"--template", templatePath.string(), "--row", "1", "--column", "1",
                                         "--prefix",   "获奖者：",            "--cell", "2,1", "--cell", "3，1",
                                         "--pause",    "0",                   "--pdf", pdfs.string()};
  const auto result = run(args, {.input = "张三\t一等奖\t2026 年\n李四\t二等奖\n"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const std::string first = pdfText(pdfs / "0001-张三.pdf");
  EXPECT_THAT(first, HasSubstr("获奖者：张三"));
  EXPECT_THAT(first, HasSubstr("一等奖"));
  EXPECT_THAT(first, HasSubstr("2026 年"));
  EXPECT_THAT(first, testing::Not(HasSubstr("获奖者：一等奖")));
  // (the second table's cells read T2R1C1 and so on)
  for (const char* replaced : {"\nR1C1", "\nR2C1", "\nR3C1"}) EXPECT_THAT(first, testing::Not(HasSubstr(replaced)));
  const std::string second = pdfText(pdfs / "0002-李四.pdf");
  EXPECT_THAT(second, HasSubstr("二等奖"));
  EXPECT_THAT(second, testing::Not(HasSubstr("\nR3C1"))) << "the missing third field empties its cell";

  // The same from a CSV file as Excel saves one, its header skipped, a comma inside quotes.
  const fs::path csvPdfs = folder.path() / "csv";
  auto fromCsv = args;
  fromCsv.back() = csvPdfs.string();
  fromCsv.insert(fromCsv.end(), {"--names", file("名单.csv", "姓名,奖项,日期\r\n王五,\"一等奖,特别\",2026 年\r\n").string(),
                                 "--header"});
  const auto csv = run(fromCsv);
  EXPECT_EQ(csv.exitCode, 0) << csv.err;
  const std::string third = pdfText(csvPdfs / "0001-王五.pdf");
  EXPECT_THAT(third, HasSubstr("获奖者：王五"));
  EXPECT_THAT(third, HasSubstr("一等奖,特别"));
  EXPECT_THAT(third, testing::Not(HasSubstr("奖项")));

  auto missing = args;
  missing[9] = "9,1";
  const auto refused = run(missing, {.input = "张三\t一等奖\n"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_THAT(refused.err, HasSubstr("第 2 列要填写的单元格（第 9 行第 1 列）不在模板的第一个表格里"));

  // The preview says what went into every cell, and fails as the run does on a cell the table lacks.
  const fs::path picture = folder.path() / "第一份.png";
  auto preview = args;
  preview.resize(12);  // without --pause and --pdf
  preview.insert(preview.end(), {"--preview", picture.string()});
  const auto previewed = run(preview, {.input = "张三\t一等奖\n"});
  EXPECT_EQ(previewed.exitCode, 0) << previewed.err;
  EXPECT_EQ(previewed.out, "第一份的预览已保存为“" + picture.string() +
                               "”：第 1 行第 1 列填写了“获奖者：张三”，第 2 行第 1 列填写了“一等奖”，第 3 行第 1 列填写了“”\n");
  preview[9] = "9,1";
  const auto unfilled = run(preview, {.input = "张三\t一等奖\n"});
  EXPECT_EQ(unfilled.exitCode, 1);
  EXPECT_THAT(unfilled.err, HasSubstr("但没有填写：第 2 列要填写的单元格（第 9 行第 1 列）不在模板的第一个表格里"));
}

// A CSV field typed with Alt+Enter in Excel holds line breaks: each is a line of its cell, in the
// PDF files and in the preview alike, and the run reads every copy back before it saves it.
TEST_F(Cli, LineBreaksOfACsvFieldAreLinesOfItsCell) {
  const auto lineWith = [](const std::string& text, const std::string& needle) {
    const auto at = text.find(needle);
    if (at == std::string::npos) return "(no line with " + needle + ")";
    const auto begin = text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
    return text.substr(begin, text.find('\n', at) - begin);
  };
  fs::copy_file(BATCHPRINT_SOURCE_DIR "/examples/certificate.docx", folder.path() / "certificate.docx");
  const auto names = file("名单.csv", "姓名,奖项\r\n\"张三\r\n（二班）\",优秀\r\n李四,\"一等\r\n奖\"\r\n");
  const fs::path pdfs = folder.path() / "电子证书";
  const std::vector<std::string> args = {"--template",  (folder.path() / "certificate.docx").string(),
                                         "--row",       "1",
                                         "--column",    "2",
                                         "--cell",      "2,2",
                                         "--header",    "--names",
                                         names.string()};
  auto toPdf = args;
  toPdf.insert(toPdf.end(), {"--pdf", pdfs.string()});
  const auto result = run(toPdf);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::string first = pdfText(pdfs / "0001-张三_（二班）.pdf"), second = pdfText(pdfs / "0002-李四.pdf");
  for (const auto& [page, lines] : {std::pair{first, std::vector<std::string>{"张三", "（二班）", "优秀"}},
                                    std::pair{second, std::vector<std::string>{"李四", "一等", "奖"}}}) {
    for (const auto& line : lines) EXPECT_THAT(page, HasSubstr(line));
    EXPECT_THAT(lineWith(page, lines[0]), testing::Not(HasSubstr(lines[1]))) << page;
  }
  EXPECT_THAT(lineWith(second, "一等"), testing::Not(HasSubstr("奖"))) << second;

  const fs::path picture = folder.path() / "第一份.png";
  auto preview = args;
  preview.insert(preview.end(), {"--preview", picture.string()});
  const auto previewed = run(preview);
  EXPECT_EQ(previewed.exitCode, 0) << previewed.err;
  EXPECT_EQ(previewed.out, "第一份的预览已保存为“" + picture.string() +
                               "”：第 1 行第 2 列填写了“张三↵（二班）”，第 2 行第 2 列填写了“优秀”\n");
}

// A template filled only where its placeholders stand: body, tables, text boxes of both kinds,
// headers of both sections, the footer and a footnote, from a CSV file whose header names the
// columns. Each copy's PDF holds its line's values and none of the placeholders.
TEST_F(Cli, PlaceholdersAreFilledWhereverTheyStandWithoutRowAndColumn) {
  fs::copy_file(kFixtures / "placeholders.docx", folder.path() / "占位符.docx");
  const auto names =
      file("名单.csv", "姓名,奖项,首页,页眉框\r\n张三,一等奖,首页甲,框甲\r\n李四,\"二等\r\n奖\",首页乙,框乙\r\n");
  const fs::path pdfs = folder.path() / "证书";
  const std::vector<std::string> args = {"--template", (folder.path() / "占位符.docx").string(), "--names",
                                         names.string(), "--header"};
  auto toPdf = args;
  toPdf.insert(toPdf.end(), {"--pdf", pdfs.string()});
  const auto result = run(toPdf);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(filesIn(pdfs), (std::vector<std::string>{"0001-张三.pdf", "0002-李四.pdf"}));
  for (const auto& [pdf, values] :
       {std::pair{"0001-张三.pdf", std::vector<std::string>{"兹证明 张三", "第二节页眉 张三", "页脚 一等奖", "脚注 一等奖",
                                                           "盒 一等奖", "首页甲", "框甲"}},
        std::pair{"0002-李四.pdf", std::vector<std::string>{"兹证明 李四", "第二节页眉 李四", "页脚 二等\n奖", "首页乙",
                                                           "框乙"}}}) {
    const std::string text = pdfText(pdfs / pdf);
    for (const std::string& value : values) EXPECT_THAT(text, HasSubstr(value)) << pdf << "\n" << text;
    EXPECT_THAT(text, testing::Not(HasSubstr("{{"))) << pdf << "\n" << text;
  }

  // --cells names every placeholder and where it stands, a table's apart from the text's.
  const auto listed = run({"--template", (folder.path() / "占位符.docx").string(), "--cells"});
  EXPECT_EQ(listed.exitCode, 0) << listed.err;
  for (const char* line : {"占位符 {{1}}：正文 2 处，页眉 2 处\n", "占位符 {{2}}：表格 1 处，脚注 1 处，文本框 1 处，页脚 2 处\n",
                           "占位符 {{首页}}：页眉 1 处\n"}) {
    EXPECT_THAT(listed.out, HasSubstr(line)) << listed.out;
  }

  // Without the header row, a named placeholder has no column; without placeholders for the name
  // the left-out row and column leave it nowhere to go.
  const auto unnamed = run({"--template", (folder.path() / "占位符.docx").string(), "--pdf", pdfs.string()},
                           {.input = "王五\t三等奖\n"});
  EXPECT_EQ(unnamed.exitCode, 1);
  EXPECT_THAT(unnamed.err, HasSubstr("没有对应的列：名单只有 2 列"));
  const auto nowhere = run({"--template", templatePath.string(), "--pdf", pdfs.string()}, {.input = "王五\n"});
  EXPECT_EQ(nowhere.exitCode, 1);
  EXPECT_THAT(nowhere.err, HasSubstr("模板中没有姓名的占位符（如 {{1}} 或 {{姓名}}）：请用 --row 和 --column"));
  EXPECT_EQ(filesIn(pdfs).size(), 2u);
}

// The placeholder example as the README prints it: its list as Excel saves CSV UTF-8, no table,
// the name in a text box over the border picture; each copy's page holds its person's values.
TEST_F(Cli, PlaceholderExamplePrintsEachPersonsValues) {
  const fs::path certificate = folder.path() / "certificate-placeholders.docx", pdfs = folder.path() / "证书";
  fs::copy_file(BATCHPRINT_SOURCE_DIR "/examples/certificate-placeholders.docx", certificate);
  const auto result =
      run({"--template", certificate.string(), "--names", BATCHPRINT_SOURCE_DIR "/examples/awards-placeholders.csv",
           "--header", "--pdf", pdfs.string()});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(filesIn(pdfs),
            (std::vector<std::string>{"0001-张三.pdf", "0002-李四.pdf", "0003-欧阳晓雯.pdf", "0004-陈一鸣.pdf"}));
  for (const auto& [pdf, name, award] :
       {std::tuple{"0001-张三.pdf", "张三", "优秀员工"}, std::tuple{"0004-陈一鸣.pdf", "陈一鸣", "最佳团队贡献奖"}}) {
    std::string text = pdfText(pdfs / pdf);
    std::erase(text, '\n');
    EXPECT_THAT(text, HasSubstr(std::string("荣誉证书") + name + "在 2025 年度")) << text;
    EXPECT_THAT(text, HasSubstr(std::string("荣获“") + award + "”称号")) << text;
    EXPECT_THAT(text, testing::Not(HasSubstr("{{"))) << text;
  }
}
