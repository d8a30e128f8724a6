// batchprint-cli.exe as a user runs it, against a recording "Word.application" that is a local
// server process of its own, as Word is: the program, the server and this test are three
// processes, and every request crosses COM's marshalling.

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "files/TempFolder.h"
#include "tests/pictures/PictureFixtures.h"
#include "tests/support/Lines.h"
#include "tests/windows/support/ChildProcess.h"
#include "tests/windows/support/ComApartment.h"
#include "tests/windows/support/LocalWord.h"
#include "tests/windows/support/PagePictures.h"
#include "tests/windows/support/PreviewTable.h"
#include "tests/windows/support/StoryWalk.h"

using testing::HasSubstr;
using testsupport::Lines;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

fs::path besideThisProgram(const wchar_t* name) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  return fs::path(self).parent_path() / name;
}

using wintest::utf8;

std::string get(const std::string& path) { return wintest::remoteGet(path); }
const std::string kPrint = "Doc.PrintOut METHOD [Background:=bool 0] -> result";
// Across processes every request carries a result VARIANT: COM's marshalling always passes one.
std::string put(const std::string& path, const std::string& value) { return wintest::remotePut(path, value); }

struct CliProcess : testing::Test {
  files::TempFolder folder{"batchprint-cli-process"};
  wintest::LocalWord word{besideThisProgram(BATCHPRINT_RECORDING_SERVER), folder.path()};

  CliProcess() {
    word.serve({});
    fs::create_directory(folder.path() / L"模板");
    std::ofstream(folder.path() / L"名单.txt", std::ios::binary) << "\xEF\xBB\xBF张三\r\n\r\n 李四 \r\n";
  }

  std::unique_ptr<wintest::ChildProcess> startCli(const std::vector<std::wstring>& args, const std::string& input = {}) {
    std::vector<std::wstring> line = {besideThisProgram(BATCHPRINT_CLI).wstring()};
    line.insert(line.end(), args.begin(), args.end());
    return std::make_unique<wintest::ChildProcess>(line, folder.path(), input);
  }
};

// The names file and the template are named in Chinese and given relative to the program's
// working folder.
const std::vector<std::wstring> kArguments = {L"--template", L"模板\\证书.docx", L"--row",    L"2",       L"--column",
                                              L"3",          L"--prefix",        L"获奖者：", L"--names", L"名单.txt"};

// One name's turn as the server sees it. Across processes every request carries a result
// VARIANT: COM's marshalling always passes one.
Lines turn(const std::string& name) {
  return {get("Doc.tables"),
          "Doc.tables.Item METHOD [i4& 1] -> result",
          "Doc.tables.Item.Cell METHOD [i4& 3, i4& 2] -> result",  // Cell(2, 3), last argument first
          get("Doc.tables.Item.Cell.Range"),
          put("Doc.tables.Item.Cell.Range.Text", "str \"获奖者：" + name + "\""),
          // read back through the cell it reached, before it is printed
          get("Doc.tables.Item.Cell.Range"),
          get("Doc.tables.Item.Cell.Range.Text"),
          kPrint};
}

const Lines kClosing = {"Doc.Close METHOD [i4 0] -> result",
                        get("App.documents"),
                        get("App.documents.Count"),
                        get("App.NormalTemplate"),
                        put("App.NormalTemplate.Saved", "bool -1"),
                        "App.quit METHOD [i4 0] -> result",
                        "end: no live objects"};

const std::string kQuit = wintest::kRemoteQuit;

}  // namespace

TEST_F(CliProcess, PrintsEveryNameThroughWordInItsOwnProcess) {
  auto args = kArguments;
  args.insert(args.end(), {L"--pause", L"0"});
  const auto cli = startCli(args);
  const auto code = cli->exitCode(60s);
  ASSERT_TRUE(code) << "still running, having written " << cli->out() << cli->err() << "; the server saw "
                    << testing::PrintToString(word.log());
  EXPECT_EQ(*code, 0u) << cli->err();
  // Standard output is a pipe here: UTF-8 bytes, lines ending in CR LF.
  EXPECT_EQ(cli->out(), "状态：正在打印张三\r\n状态：正在打印李四\r\n状态：完成任务\r\n");
  EXPECT_EQ(cli->err(), "使用 Microsoft Word\r\n");  // no progress lines where no one watches

  EXPECT_EQ(word.end(), "end: no live objects");
  const std::string templatePath = utf8(folder.path() / L"模板" / L"证书.docx");
  EXPECT_EQ(word.log(),
            (Lines{put("App.visible", "bool -1"), put("App.DisplayAlerts", "i4 0"), get("App.Name"),
                   put("App.AutomationSecurity", "i4 3"), get("App.documents"), get("App.documents.Count"),
                   "App.documents.open METHOD [PasswordDocument:=str \"BatchPrint-7f3c9a51-no-password\", "
                   "ConfirmConversions:=bool 0, AddToRecentFiles:=bool 0, ReadOnly:=bool -1, str \"" +
                       templatePath + "\"] -> result",
                   put("Doc.TrackRevisions", "bool 0")} +
             wintest::kStoryWalk + turn("张三") + turn("李四") + kClosing));
}

// The program killed while it pauses after the first name: the server hears nothing more, and
// Word keeps the template open. Opened read-only, the template cannot be saved over from there.
TEST_F(CliProcess, ClientKilledMidRunLeavesTheServerHoldingTheReadOnlyTemplate) {
  auto args = kArguments;
  args.insert(args.end(), {L"--pause", L"60"});
  const auto cli = startCli(args);
  ASSERT_TRUE(word.logHas(kPrint));
  cli->kill();
  ASSERT_TRUE(cli->exitCode(30s));
  const Lines seen = word.log();
  EXPECT_THAT(seen, testing::Contains(HasSubstr("ReadOnly:=bool -1")));
  word.stop();
  const std::string end = "stopped: 2 live objects: App, Doc";
  EXPECT_EQ(word.end(), end);
  // From the kill to its end the server heard nothing more: no close, no quit, no release.
  EXPECT_EQ(word.log(), seen + Lines{end});
}

TEST_F(CliProcess, CtrlCStopsAfterTheCurrentNameAndClosesAndQuitsWord) {
  // A console of this test's own, which the program shares: Ctrl+C goes to every process on it.
  FreeConsole();
  ASSERT_TRUE(AllocConsole());
  auto args = kArguments;
  args.insert(args.end(), {L"--pause", L"60"});
  const auto cli = startCli(args);
  ASSERT_TRUE(word.logHas(kPrint));
  ASSERT_TRUE(cli->outputHas("状态：正在打印张三\r\n", 10s));
  // Only now: a process started while this one ignores Ctrl+C would ignore it too.
  SetConsoleCtrlHandler(nullptr, TRUE);
  ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) << GetLastError();

  const auto code = cli->exitCode(30s);
  SetConsoleCtrlHandler(nullptr, FALSE);
  ASSERT_TRUE(code) << "still running";
  EXPECT_EQ(*code, 130u);
  EXPECT_EQ(cli->out(), "状态：正在打印张三\r\n状态：已停止，打印了 1 份；从第 2 个姓名继续\r\n");
  EXPECT_EQ(cli->err(), "使用 Microsoft Word\r\n已中断：其余姓名没有打印。\r\n从第 2 个姓名继续：--from 2\r\n");
  EXPECT_EQ(word.end(), "end: no live objects");
  const Lines log = word.log();
  ASSERT_GE(log.size(), kClosing.size());
  EXPECT_EQ(Lines(log.end() - static_cast<long>(kClosing.size()), log.end()), kClosing);
  EXPECT_EQ(std::count(log.begin(), log.end(), kPrint), 1);
}

// The first copy's page saved as a PNG: the cell filled as a run fills it, Word's EMF of the page
// played and encoded, nothing printed.
TEST_F(CliProcess, PreviewSavesTheFirstCopysPageAsPngAndPrintsNothing) {
  word.serve({L"preview-table"});
  const auto cli = startCli({L"--template", L"模板\\证书.docx", L"--row", L"1", L"--column", L"2", L"--names", L"-",
                             L"--preview", L"预览.png"},
                            "\r\n张三\r\n李四\r\n");
  const auto code = cli->exitCode(60s);
  ASSERT_TRUE(code) << "still running, having written " << cli->out() << cli->err() << "; the server saw "
                    << testing::PrintToString(word.log());
  EXPECT_EQ(*code, 0u) << cli->err();
  EXPECT_EQ(cli->out(), "第一份的预览已保存为“预览.png”：第 1 行第 2 列填写了“张三”\r\n");

  EXPECT_EQ(word.end(), "end: no live objects");
  const Lines seen = word.log();
  EXPECT_THAT(seen, testing::IsSupersetOf(Lines{"Doc.tables.Item.Cell METHOD [i4& 2, i4& 1] -> result",
                                           put("Doc.tables.Item.Cell.Range.Text", "str \"张三\""),
                                           put("Doc.ActiveWindow.View.Type", "i4 3"),
                                           get("Doc.ActiveWindow.Panes.Item.Pages.Item.EnhMetaFileBits"),
                                           "Doc.Close METHOD [i4 0] -> result", kQuit}));
  EXPECT_THAT(seen, testing::Not(testing::Contains(HasSubstr("PrintOut"))));
  EXPECT_THAT(seen, testing::Not(testing::Contains(HasSubstr("Text PROPERTYPUT [DISPID_PROPERTYPUT:=str \"李四\"]"))));

  std::ifstream file(folder.path() / L"预览.png", std::ios::binary);
  const std::vector<std::uint8_t> png{std::istreambuf_iterator<char>(file), {}};
  const wintest::ComApartment apartment;
  const auto page = wintest::decodePng(png);
  ASSERT_TRUE(page) << png.size() << " bytes that are no PNG";
  // 100 x 50 mm at 150 pixels per inch
  EXPECT_NEAR(page->width, 591, 2);
  EXPECT_NEAR(page->height, 295, 2);
  EXPECT_LT(page->lightest(page->width / 4, page->height / 2), 64);
  EXPECT_GT(page->darkest(page->width * 3 / 4, page->height / 2), 240);
}

// A names file in GBK, as Notepad saves one on a Chinese Windows, naming a photo by a Chinese
// relative name: found beside the list through its wide name, made ready, and put into its cell.
TEST_F(CliProcess, APhotoNamedInGbkGoesIntoItsCell) {
  word.serve({L"preview-table"});
  fs::create_directory(folder.path() / L"照片");
  picturetest::writeBytes(folder.path() / L"照片" / L"张三.png", picturetest::pngOf(picturetest::quarters(30, 40, 3)));
  std::ofstream(folder.path() / L"名单gbk.txt", std::ios::binary) << "\xd5\xc5\xc8\xfd\t\xd5\xd5\xc6\xac\\\xd5\xc5\xc8\xfd.png\r\n";
  const auto cli = startCli({L"--template", L"模板\\证书.docx", L"--row", L"1", L"--column", L"1", L"--cell", L"1,2",
                             L"--names", L"名单gbk.txt", L"--pause", L"0"});
  const auto code = cli->exitCode(60s);
  ASSERT_TRUE(code) << "still running, having written " << cli->out() << cli->err();
  EXPECT_EQ(*code, 0u) << cli->err();
  EXPECT_EQ(word.end(), "end: no live objects");
  const Lines seen = word.log();
  std::string all;
  for (const std::string& line : seen) all += line + "\n";
  // the ready copy, upright and opaque: a JPEG in the run's private folder
  EXPECT_THAT(seen, testing::Contains(testing::AllOf(HasSubstr("InlineShapes.AddPicture METHOD"),
                                                     HasSubstr("LinkToFile:=bool 0"),
                                                     HasSubstr("\\batchprint-pictures-"), HasSubstr(".jpg\"]"))))
      << all << cli->err();
  EXPECT_THAT(seen, testing::IsSupersetOf(Lines{put("Doc.tables.Item.Cell.Range.Text", "str \"张三\""),
                                                put("Doc.tables.Item.Cell.Range.InlineShapes.AddPicture.Height", "i4 21"),
                                                kPrint}));
}

// Each copy a PDF file through Word's own export: the file names after the people, the export
// asked for PDF, nothing printed; and a Word too old to export refused before the first name.
TEST_F(CliProcess, PdfFilesComeFromWordsExportNamedAfterEachPerson) {
  struct Case {
    const wchar_t* version;
    DWORD exitCode;
    std::string err;
    std::vector<std::string> files;
  };
  const Case cases[] = {
      {L"version=16.0", 0, "使用 Microsoft Word\r\n", {"0001-张三.pdf", "0002-李四.pdf"}},
      {L"version=11.0", 1,
       "使用 Microsoft Word\r\n这个 Word（版本 11.0）不能直接保存为 PDF 文件：需要 Word 2007 SP2 "
       "或更新的版本。请升级 Word，或改为打印.\r\n",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(utf8(c.version));
    word.serve({L"export-pdf", c.version});
    const fs::path out = folder.path() / (std::wstring(L"证书 ") + (c.version + 8));
    auto args = kArguments;
    args.insert(args.end(), {L"--pause", L"0", L"--pdf", out.wstring()});
    const auto cli = startCli(args);
    const auto code = cli->exitCode(60s);
    ASSERT_TRUE(code) << "still running, having written " << cli->out() << cli->err();
    EXPECT_EQ(*code, c.exitCode) << cli->err();
    EXPECT_EQ(cli->err(), c.err);
    EXPECT_EQ(word.end(), "end: no live objects");
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(out)) files.push_back(utf8(entry.path().filename()));
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, c.files);
    const Lines seen = word.log();
    EXPECT_THAT(seen, testing::Not(testing::Contains(HasSubstr("PrintOut"))));
    const auto exports = std::count_if(seen.begin(), seen.end(), [&](const std::string& line) {
      return line.starts_with("Doc.ExportAsFixedFormat METHOD [i4 17, str \"" + utf8(out) + "\\.batchprint-");
    });
    EXPECT_EQ(exports, static_cast<long>(c.files.size())) << testing::PrintToString(seen);
  }
}

// A Word that keeps the second copy's cell otherwise than written (without its line break): that
// copy is exported by no one, and the program says what Word holds and where to go on.
TEST_F(CliProcess, ACopyWordHoldsOtherwiseThanWrittenIsNotExported) {
  word.serve({L"export-pdf", L"version=16.0", L"cell-loses-line-breaks"});
  std::ofstream(folder.path() / L"名单.csv", std::ios::binary) << "张三\r\n\"李四\r\n二班\"\r\n";
  const fs::path out = folder.path() / L"证书";
  const auto cli = startCli({L"--template", L"模板\\证书.docx", L"--row", L"2", L"--column", L"3", L"--prefix",
                             L"获奖者：", L"--names", L"名单.csv", L"--pdf", out.wstring()});
  const auto code = cli->exitCode(60s);
  ASSERT_TRUE(code) << "still running, having written " << cli->out() << cli->err();
  EXPECT_EQ(*code, 1u);
  EXPECT_EQ(
      cli->err(),
      "使用 Microsoft Word\r\n第 2 份（李四↵二班）没有保存为 PDF 文件：第 2 行第 3 列写入的是“获奖者：李四↵二班”，"
      "Microsoft Word 中读出的却是“获奖者：李四二班”。请检查模板中的这个单元格和名单中的这一行，改正后从第 2 "
      "个姓名继续.\r\n从第 2 个姓名继续：--from 2\r\n");
  EXPECT_EQ(word.end(), "end: no live objects");
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(out)) files.push_back(utf8(entry.path().filename()));
  EXPECT_EQ(files, std::vector<std::string>{"0001-张三.pdf"});
  const Lines seen = word.log();
  EXPECT_EQ(std::count_if(seen.begin(), seen.end(),
                          [](const std::string& line) { return line.starts_with("Doc.ExportAsFixedFormat"); }),
            1);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), get("Doc.tables.Item.Cell.Range.Text")), 2);
}

// What batchprint-cli.exe writes for each of real Word's ways (LocalWord.h's table).
struct CliExpectation {
  DWORD exitCode = 0;
  std::vector<std::string> out = {}, err = {};  // lines it writes; TEMPLATE stands for the template's path
};

const std::map<std::string, CliExpectation> kCliExpectations = {
    {"PrintDialogUnlessAlertsOff", {.out = {"状态：完成任务"}}},
    {"PrintDialogForMinutesStopped",
     {.exitCode = 130,
      .out = {"状态：Microsoft Word 已经 15 秒没有响应，可能正在显示对话框：请查看 Microsoft Word 的窗口",
              "状态：已停止，打印了 0 份；Microsoft Word 没有响应，已保持原样：请到 Microsoft Word 的窗口中处理它"},
      .err = {"已中断：其余姓名没有打印。"}}},
    {"OpenFailsOnTwoLines",
     {.exitCode = 1,
      .err = {"无法打开模板文件“TEMPLATE”：Sorry, we couldn't find your file. Was it moved, renamed, or deleted?."}}},
    {"OpenHandsBackNothing",
     {.exitCode = 1,
      .err = {"无法打开模板文件“TEMPLATE”：Microsoft Word 没有交回打开的文档，可能把它放进了“受保护的视图”：请在 "
              "Microsoft Word 的信任中心把模板所在的文件夹设为受信任位置，或先在它里面启用编辑，再开始打印."}}},
    {"TemplateOpenWithUnsavedEdits",
     {.exitCode = 1,
      .err = {"无法打开模板文件“TEMPLATE”：这个文件已在 Microsoft Word 中打开，可能还有没保存的修改：请先在 "
              "Microsoft Word 中保存并关闭它，再开始打印."}}},
    {"OnlyWpsRegistered", {.out = {"状态：完成任务"}, .err = {"使用 WPS 文字"}}},
    {"UsersRunningInstance", {.out = {"状态：完成任务"}, .err = {"使用已经在运行的 Microsoft Word"}}},
    {"NeitherWordNorWps", {.exitCode = 1, .err = {"没有找到 Word 或 WPS：请先安装 Microsoft Word 或 WPS Office."}}},
};

std::string replaced(std::string text, const std::string& what, const std::string& with) {
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
  return text;
}

Lines linesOf(const std::string& text) {
  Lines lines;
  std::size_t start = 0;
  for (auto end = text.find("\r\n"); end != std::string::npos; start = end + 2, end = text.find("\r\n", start)) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

struct RealWord : CliProcess, testing::WithParamInterface<wintest::RealWordCase> {};

// Each of real Word's ways, played by the server in a process of its own. A program that still
// runs after a minute has hung on it.
TEST_P(RealWord, CopesWithWhatWordDoes) {
  const wintest::RealWordCase& c = GetParam();
  const CliExpectation& expected = kCliExpectations.at(c.name);
  const fs::path templateFile = folder.path() / L"模板" / L"证书.docx";
  const std::string templatePath = utf8(templateFile);
  if (c.progId) {
    word.serve(wintest::behaviourFor(c, templateFile), c.progId);
  } else {
    word.withdraw();
  }
  if (c.startedByTheUser) word.startAsTheUser();
  if (c.stopAtTheNotice) {
    // A console of this test's own, which the program shares: Ctrl+C goes to every process on it.
    FreeConsole();
    ASSERT_TRUE(AllocConsole());
  }
  auto args = kArguments;
  args.insert(args.end(), {L"--pause", L"0"});
  const auto cli = startCli(args);
  if (c.stopAtTheNotice) {
    ASSERT_TRUE(cli->outputHas(expected.out.front() + "\r\n", 60s)) << cli->out();
    SetConsoleCtrlHandler(nullptr, TRUE);
    ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) << GetLastError();
    ASSERT_TRUE(cli->exitCode(2s) == std::nullopt) << "ended while Word's dialog waits";
    word.clickDialog();
  }
  const auto code = cli->exitCode(60s);
  if (c.stopAtTheNotice) SetConsoleCtrlHandler(nullptr, FALSE);
  ASSERT_TRUE(code) << "hung, having written " << cli->out() << cli->err() << "; the server saw "
                    << testing::PrintToString(word.log());
  EXPECT_EQ(*code, expected.exitCode) << cli->err();
  // Every line a line of its own: no bare CR that would send a console's cursor back.
  for (const std::string& stream : {cli->out(), cli->err()}) {
    EXPECT_EQ(replaced(stream, "\r\n", "").find_first_of("\r\n"), std::string::npos) << stream;
  }
  const Lines out = linesOf(cli->out()), err = linesOf(cli->err());
  for (const auto& line : expected.out) EXPECT_THAT(out, testing::Contains(replaced(line, "TEMPLATE", templatePath)));
  for (const auto& line : expected.err) EXPECT_THAT(err, testing::Contains(replaced(line, "TEMPLATE", templatePath)));
  if (!c.progId) return;
  if (c.serverEnd.starts_with("stopped")) word.stop();
  EXPECT_EQ(word.end(), c.serverEnd);
  const Lines seen = word.log();
  for (const auto& part : c.sent) EXPECT_THAT(seen, testing::Contains(HasSubstr(part)));
  for (const auto& part : c.notSent) EXPECT_THAT(seen, testing::Not(testing::Contains(HasSubstr(part))));
}

INSTANTIATE_TEST_SUITE_P(Cases, RealWord, testing::ValuesIn(wintest::realWordCases()),
                         [](const testing::TestParamInfo<wintest::RealWordCase>& info) {
                           return std::string(info.param.name);
                         });

// What Explorer shows of the program: its icon, and the version record; the manifest keeps it
// from asking for elevation.
TEST(CliProgram, CarriesTheIconManifestAndVersionRecord) {
  const std::wstring path = besideThisProgram(BATCHPRINT_CLI).wstring();
  const HMODULE program =
      LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(program, nullptr);
  EXPECT_NE(FindResourceW(program, L"MAINICON", MAKEINTRESOURCEW(14)), nullptr);          // RT_GROUP_ICON
  EXPECT_NE(FindResourceW(program, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)), nullptr);  // RT_MANIFEST
  FreeLibrary(program);

  DWORD ignored = 0;
  std::vector<char> record(GetFileVersionInfoSizeW(path.c_str(), &ignored));
  ASSERT_FALSE(record.empty());
  ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(record.size()), record.data()));
  void* found = nullptr;
  UINT size = 0;
  ASSERT_TRUE(VerQueryValueW(record.data(), L"\\StringFileInfo\\080403A8\\FileVersion", &found, &size));
  EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(found)), L"1.0.0.0");
}
