// "Word.application" on LibreOffice, driven by the real connection and the real print run, on
// real documents.

#include "tests/wordserver/WordServerFixture.h"
#include "wordserver/WordServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Utf.h"
#include "batch/PrintRun.h"
#include "files/TempFolder.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/FailureText.h"
#include "tests/support/FakeWordServer.h"
#include "tests/support/Files.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/ScopedEnvironment.h"
#include "wordauto/automation/AutomationError.h"
#include "wordauto/automation/ObjectFactory.h"
#include "wordauto/qozWord.h"

using automation::AutomationError;
using automation::Variant;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

using testsupport::failureText;
using testsupport::readFile;

using wordservertest::kFixtures;
using wordservertest::lineWith;
using wordservertest::pdfText;
using wordservertest::WordServer;

namespace {

// The status a request fails with; 0 when it does not fail.
std::uint32_t statusOf(const std::function<void()>& request) {
  try {
    request();
  } catch (const AutomationError& error) {
    return error.code();
  }
  return 0;
}

Variant openDocument(const Variant& app, const fs::path& path, automation::Arguments args = {}) {
  args.positional.insert(args.positional.begin(), Variant(base::fromUtf8(path.string())));
  return app.get(u"Documents").call(u"Open", args);
}

}  // namespace

TEST_F(WordServer, FillsTheCellAndPrintsDocxAndDocTemplates) {
  for (const std::string fixture : {"table.docx", "table.doc"}) {
    const std::string name = "证书" + fs::path(fixture).extension().string();
    const fs::path path = copy(fixture, name);
    const std::string before = readFile(path);
    {
      TqozWord word(true);
      word.openfile(base::fromUtf8(path.string()));
      ASSERT_TRUE(word.isDocumentOpen()) << base::toUtf8(word.lastFailure());
      word.cellvalue(1, 2, 3, u"获奖者：张三");
      word.Print();
      word.cellvalue(1, 2, 3, u"李四");
      word.Print();
      word.closefile();
      word.free();
    }
    const std::string stem = fs::path(name).stem().string();
    const std::string first = pdfText(output / (stem + "-0001.pdf"));
    EXPECT_THAT(lineWith(first, "R2C1"), HasSubstr("获奖者：张三")) << fixture;
    EXPECT_THAT(lineWith(first, "R2C1"), HasSubstr("R2C2")) << fixture;
    EXPECT_THAT(first, Not(HasSubstr("R2C3"))) << fixture;
    EXPECT_THAT(first, HasSubstr("R3C3")) << fixture;
    EXPECT_THAT(lineWith(pdfText(output / (stem + "-0002.pdf")), "R2C1"), HasSubstr("李四")) << fixture;
    EXPECT_EQ(readFile(path), before) << fixture;
  }
  EXPECT_EQ(templateFolder(), (std::vector<std::string>{"证书.doc", "证书.docx"}));  // no lock files
}

TEST_F(WordServer, AddressesCellsAsWordDoes) {
  const Variant app = automation::createObject(u"Word.Application");
  app.get(u"Documents").callDropping(u"Open", {{Variant(base::fromUtf8(copy("merged.docx").string()))}});
  struct Case {
    std::int32_t row, column;
    std::u16string text;
  };
  // Row 1 has two cells after a merge; row 3 has four after a split.
  const Case cases[] = {{1, 1, u"M1"},   {1, 2, u"R1C3"},  {2, 3, u"R2C3"},
                        {3, 3, u"R3C3a"}, {3, 4, u"R3C3b"}};
  // Word ends a cell's text with its end-of-cell mark.
  for (const auto& c : cases) {
    EXPECT_EQ(cellText(app, 1, c.row, c.column).asString(), c.text + u"\r\a") << c.row << "," << c.column;
  }
  EXPECT_EQ(failureText([&] { cellText(app, 1, 1, 3); }), u"表格中没有第 1 行第 3 列的单元格");

  app.get(u"documents").callDropping(u"open", {{Variant(base::fromUtf8(copy("nested-first.docx").string()))}});
  EXPECT_THAT(base::toUtf8(cellText(app, 1, 1, 1).asString()), HasSubstr("OUTER"));
  EXPECT_THAT(base::toUtf8(cellText(app, 2, 1, 1).asString()), HasSubstr("SECOND"));
  app.callDropping(u"quit", {{Variant(0)}});
}

// Word's marks in a text: "\v" a line break, "\r" (or "\r\n", "\n") a new paragraph, each on a
// line of its own in the printed cell and read back as Word reads them; a text the office cannot
// hold is refused, the cell and the office left as they were.
TEST_F(WordServer, LineBreaksAndParagraphMarksReachTheCellAsWordPutsThem) {
  const fs::path path = copy("table.docx");
  TqozWord word(true);
  word.openfile(base::fromUtf8(path.string()));
  word.cellvalue(1, 1, 1, u"甲\v乙\r丙\r\n丁\n戊");
  EXPECT_EQ(cellText(word.application(), 1, 1, 1).asString(), u"甲\v乙\r丙\r丁\r戊\r\a");
  for (const std::u16string& refused : {std::u16string(u"己\f庚"), std::u16string{u'己', 0xD800, u'庚'}}) {
    EXPECT_THAT(base::toUtf8(failureText([&] { word.cellvalue(1, 1, 2, refused); })),
                HasSubstr("文字中有文档不能容纳的"));
    EXPECT_EQ(cellText(word.application(), 1, 1, 2).asString(), u"R1C2\r\a");
  }
  word.Print();
  word.closefile();
  word.free();
  const std::string text = pdfText(output / "table-0001.pdf");
  const std::vector<std::string> lines = {"甲", "乙", "丙", "丁", "戊"};
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    EXPECT_THAT(lineWith(text, lines[i]), Not(HasSubstr(lines[i + 1]))) << text;
    EXPECT_LT(text.find(lines[i]), text.find(lines[i + 1])) << text;
  }
}

TEST_F(WordServer, FailuresReachTheCallerWithTheServersDescription) {
  const fs::path table = copy("table.docx");
  const fs::path junk = copy("not-a-document.docx");
  const fs::path empty = copy("no-table.docx");
  const std::string before = readFile(table);
  const Variant app = automation::createObject(u"Word.application");
  const auto open = [&](const fs::path& path) {
    app.get(u"documents").callDropping(u"open", {{Variant(base::fromUtf8(path.string()))}});
  };
  // The caller names the file; the server's texts say what is wrong with it.
  EXPECT_EQ(failureText([&] { open(templates / "缺少.docx"); }), u"文件不存在");
  EXPECT_EQ(failureText([&] { open(junk); }), u"不是可以打开的文档");
  EXPECT_EQ(failureText([&] { open(templates); }), u"这是文件夹，不是文档");

  open(empty);
  EXPECT_EQ(failureText([&] { cellText(app, 1, 1, 1); }), u"文档中没有第 1 个表格（共有 0 个）");
  open(table);
  EXPECT_EQ(failureText([&] { cellText(app, 3, 1, 1); }), u"文档中没有第 3 个表格（共有 2 个）");
  for (auto [row, column] : {std::pair{0, 1}, {4, 1}, {1, 0}, {1, 4}}) {
    EXPECT_EQ(failureText([&] { cellText(app, 1, row, column); }),
              u"表格中没有第 " + base::fromUtf8(std::to_string(row)) + u" 行第 " +
                  base::fromUtf8(std::to_string(column)) + u" 列的单元格");
  }
  EXPECT_EQ(failureText([&] { app.get(u"ActiveDocument").get(u"Tablez"); }),
            u"Method 'Tablez' not supported by automation object");
  app.get(u"documents").callDropping(u"close", {{Variant(0)}});
  EXPECT_EQ(failureText([&] { app.callDropping(u"PrintOut"); }), u"没有打开的文档");
  app.callDropping(u"quit", {{Variant(0)}});
  EXPECT_EQ(failureText([&] { app.get(u"documents"); }), u"Word 已退出");
  EXPECT_EQ(readFile(table), before);
}

TEST_F(WordServer, EachDocumentPrintsAndClosesOnItsOwn) {
  const Variant app = automation::createObject(u"Word.application");
  const Variant documents = app.get(u"Documents");
  const Variant ours = documents.call(u"Open", {{Variant(base::fromUtf8(copy("table.docx").string()))},
                                                {{u"ReadOnly", Variant::boolean(true)},
                                                 {u"AddToRecentFiles", Variant::boolean(false)},
                                                 {u"ConfirmConversions", Variant::boolean(false)}}});
  // The user's document, opened later, is the active one.
  documents.callDropping(u"Open", {{Variant(base::fromUtf8(copy("merged.docx").string()))}});
  EXPECT_EQ(documents.get(u"Count").asInt32(), 2);

  ours.get(u"Tables")
      .call(u"Item", {{Variant(1)}})
      .call(u"Cell", {{Variant(1), Variant(1)}})
      .get(u"Range")
      .put(u"Text", Variant(u"张三"));
  ours.callDropping(u"PrintOut", {{}, {{u"Background", Variant::boolean(false)}}});
  const std::string page = pdfText(output / "table-0001.pdf");
  EXPECT_THAT(page, HasSubstr("张三"));
  EXPECT_THAT(page, Not(HasSubstr("M1")));

  ours.callDropping(u"Close", {{Variant(0)}});
  EXPECT_EQ(documents.get(u"Count").asInt32(), 1);
  EXPECT_EQ(app.get(u"ActiveDocument").get(u"Name").asString(), u"merged.docx");
  EXPECT_EQ(failureText([&] { ours.callDropping(u"PrintOut"); }), u"文档已关闭");
  EXPECT_EQ(failureText([&] { ours.callDropping(u"Close"); }), u"文档已关闭");
  app.callDropping(u"quit", {{Variant(0)}});
  EXPECT_EQ(templateFolder(), (std::vector<std::string>{"merged.docx", "table.docx"}));
}

// What the connection asks of the application around a run, kept by the application itself and
// not by the object handed out.
TEST_F(WordServer, ApplicationSettingsReadBackAsPut) {
  const Variant app = automation::createObject(u"Word.application");
  EXPECT_EQ(app.get(u"NAME").asString(), u"LibreOffice Writer");
  EXPECT_EQ(app.get(u"Version").asString(), u"16.0");
  EXPECT_EQ(app.get(u"build").asString(), u"16.0.0");
  EXPECT_EQ(app.get(u"DisplayAlerts").asInt32(), -1);
  app.put(u"displayalerts", Variant(0));
  EXPECT_EQ(app.get(u"DisplayAlerts").asInt32(), 0);
  EXPECT_TRUE(app.get(u"NormalTemplate").get(u"Saved").asBool());
  app.get(u"normaltemplate").put(u"saved", Variant::boolean(false));
  EXPECT_FALSE(app.get(u"NormalTemplate").get(u"SAVED").asBool());
  EXPECT_EQ(statusOf([&] { app.put(u"Name", Variant(u"Microsoft Word")); }), automation::status::kMemberNotFound);
  EXPECT_EQ(statusOf([&] { app.put(u"NormalTemplate", Variant(0)); }), automation::status::kMemberNotFound);
  app.callDropping(u"quit", {{Variant(0)}});
}

// Documents.Item counts what Count counts, in the order of opening; FullName is the path the file
// was opened from as the system writes it.
TEST_F(WordServer, DocumentsItemAndFullNameFollowWhatIsOpen) {
  fs::create_directories(templates / "奖状 2024");
  const fs::path chinese = copy("table.docx", "奖状 2024/证书 #1.docx");
  const fs::path plain = copy("merged.docx");
  const Variant app = automation::createObject(u"Word.application");
  const Variant documents = app.get(u"Documents");
  // The connection's arguments, a password among them that the template cannot have.
  const Variant first = openDocument(app, templates / "奖状 2024" / "." / "证书 #1.docx",
                                     {{},
                                      {{u"ReadOnly", Variant::boolean(true)},
                                       {u"AddToRecentFiles", Variant::boolean(false)},
                                       {u"ConfirmConversions", Variant::boolean(false)},
                                       {u"PasswordDocument", Variant(u"不是这个文档的密码")}}});
  const Variant added = documents.call(u"Add", {});
  openDocument(app, plain);
  ASSERT_EQ(documents.get(u"Count").asInt32(), 3);

  const auto fullName = [&](std::int32_t index) {
    return base::toUtf8(documents.call(u"Item", {{Variant(index)}}).get(u"FullName").asString());
  };
  EXPECT_EQ(fullName(1), chinese.string());  // without the "." it was opened with
  EXPECT_EQ(fullName(2), "文档1");
  EXPECT_EQ(fullName(3), plain.string());
  EXPECT_EQ(documents.call(u"item", {{}, {{u"Index", Variant(1)}}}).get(u"Tables").get(u"Count").asInt32(), 2);

  // The document Item hands out is the one Open and Add handed out.
  documents.call(u"Item", {{Variant(2)}}).callDropping(u"Close", {{Variant(0)}});
  EXPECT_EQ(failureText([&] { added.get(u"FullName"); }), u"文档已关闭");
  EXPECT_EQ(fullName(2), plain.string());
  for (const std::int32_t index : {0, 3, -1}) {
    const auto item = [&] { documents.call(u"Item", {{Variant(index)}}); };
    EXPECT_EQ(failureText(item),
              u"没有第 " + base::fromUtf8(std::to_string(index)) + u" 个打开的文档（共打开了 2 个）");
    EXPECT_EQ(statusOf(item), automation::status::word::kNoSuchMember);
  }
  EXPECT_EQ(statusOf([&] { documents.get(u"Item"); }), automation::status::kMemberNotFound);
  EXPECT_EQ(statusOf([&] { first.put(u"FullName", Variant(u"x.docx")); }), automation::status::kMemberNotFound);

  // Once Word has quit, these fail as every other request does.
  const Variant normalTemplate = app.get(u"NormalTemplate");
  app.callDropping(u"quit", {{Variant(0)}});
  const std::pair<const char*, std::function<void()>> afterQuit[] = {
      {"Name", [&] { app.get(u"Name"); }},
      {"DisplayAlerts", [&] { app.put(u"DisplayAlerts", Variant(0)); }},
      {"NormalTemplate", [&] { app.get(u"NormalTemplate"); }},
      {"Saved", [&] { normalTemplate.get(u"Saved"); }},
      {"Item", [&] { documents.call(u"Item", {{Variant(1)}}); }},
      {"FullName", [&] { first.get(u"FullName"); }},
      {"TrackRevisions", [&] { first.get(u"TrackRevisions"); }},
  };
  for (const auto& [member, request] : afterQuit) EXPECT_EQ(failureText(request), u"Word 已退出") << member;
}

// A template saved with Track Changes on is loaded with recording off. What is written while
// TrackRevisions is on stays on the page beside the text it replaced; before it and after it is
// turned off again, the name stands alone.
TEST_F(WordServer, TrackRevisionsSwitchesTheDocumentsChangeRecording) {
  const Variant app = automation::createObject(u"Word.application");
  const Variant document = openDocument(app, copy("tracked.docx"));
  const auto write = [&](std::int32_t row, std::int32_t column, const std::u16string& text) {
    document.get(u"Tables")
        .call(u"Item", {{Variant(1)}})
        .call(u"Cell", {{Variant(row), Variant(column)}})
        .get(u"Range")
        .put(u"Text", Variant(text));
  };
  EXPECT_FALSE(document.get(u"TrackRevisions").asBool());
  document.put(u"TrackRevisions", Variant::boolean(false));
  write(1, 1, u"张三");
  document.put(u"trackrevisions", Variant::boolean(true));
  EXPECT_TRUE(document.get(u"TrackRevisions").asBool());
  write(1, 2, u"李四");
  document.put(u"TrackRevisions", Variant::boolean(false));
  EXPECT_FALSE(document.get(u"TrackRevisions").asBool());
  write(2, 1, u"王五");
  document.callDropping(u"PrintOut");
  const std::string page = pdfText(output / "tracked-0001.pdf");
  EXPECT_THAT(page, AllOf(HasSubstr("张三"), Not(HasSubstr("R1C1")))) << page;
  EXPECT_THAT(lineWith(page, "李四"), HasSubstr("R1C2")) << page;
  EXPECT_THAT(page, AllOf(HasSubstr("王五"), Not(HasSubstr("R2C1")))) << page;
  app.callDropping(u"quit", {{Variant(0)}});
}

// The office's export keeps memory each time, so a long run moves to a fresh office now and
// then: every copy still carries what was written before the move, and the template stays the
// read-only template it was.
TEST_F(WordServer, LongRunMovesToFreshOfficesKeepingWhatWasWritten) {
  environment.set("BATCHPRINT_OFFICE_PAGES", "100");
  const fs::path path = copy("table.docx", "证书.docx");
  const std::string before = readFile(path);
  {
    TqozWord word(true);
    word.openfile(base::fromUtf8(path.string()));
    ASSERT_TRUE(word.isDocumentOpen()) << base::toUtf8(word.lastFailure());
    word.cellvalue(1, 3, 3, u"写在最前");
    const auto firstOffice = testsupport::officeChildren();
    constexpr int kCopies = 205;  // past two moves
    for (int i = 1; i <= kCopies; ++i) {
      word.cellvalue(1, 2, 3, u"No." + base::fromUtf8(std::to_string(i)));
      word.Print();
      // A move comes before the page past the bound, not after the last one within it.
      if (i == 100) {
        EXPECT_EQ(testsupport::officeChildren(), firstOffice);
      }
    }
    const auto lastOffice = testsupport::officeChildren();
    EXPECT_EQ(lastOffice.size(), 1u);  // the earlier ones have gone
    EXPECT_NE(lastOffice, firstOffice);
    for (const int copy : {1, 100, 101, 205}) {
      char file[32];
      std::snprintf(file, sizeof file, "证书-%04d.pdf", copy);
      const std::string page = pdfText(output / file);
      EXPECT_THAT(lineWith(page, "R2C1"), HasSubstr("No." + std::to_string(copy))) << file;
      EXPECT_THAT(page, HasSubstr("写在最前")) << file;
      EXPECT_THAT(page, Not(HasSubstr("R3C3"))) << file;
    }
    EXPECT_EQ(failureText([&] { word.saveto(u""); }), u"“证书.docx”是以只读方式打开的，不能保存");
    EXPECT_EQ(failureText([&] { word.saveto(base::fromUtf8(path.string())); }),
              u"无法保存为“" + base::fromUtf8(path.string()) + u"”：这个文件正在打开");
    word.closefile();
    word.free();
  }
  EXPECT_EQ(readFile(path), before);
  EXPECT_EQ(templateFolder(), (std::vector<std::string>{"证书.docx"}));
}

TEST_F(WordServer, OfficeEndsWithQuitOrWithTheLastReference) {
  {
    const Variant app = automation::createObject(u"Word.application");
    EXPECT_EQ(testsupport::officeChildren().size(), 1u);
    app.callDropping(u"quit", {{Variant(0)}});
    EXPECT_TRUE(testsupport::officeChildren().empty());
  }
  {
    Variant documents;
    {
      const Variant app = automation::createObject(u"Word.application");
      documents = app.get(u"documents");
      documents.callDropping(u"open", {{Variant(base::fromUtf8(copy("table.docx").string()))}});
    }
    EXPECT_EQ(testsupport::officeChildren().size(), 1u);  // still held through documents
    documents = Variant();
    EXPECT_TRUE(testsupport::officeChildren().empty());
  }
  EXPECT_EQ(templateFolder(), (std::vector<std::string>{"table.docx"}));
}

TEST_F(WordServer, PrintRunOverTheRealServer) {
  const fs::path path = copy("table.docx", "奖状.docx");
  const std::string before = readFile(path);
  std::vector<std::string> log;
  fake::RecordingHost host(log);
  host.edit1 = base::fromUtf8(path.string());
  host.edit2 = u"1";
  host.edit3 = u"2";
  host.edit4 = u"优秀：";
  host.memo = u"张三\n\n李四\n";
  batch::runBatchPrint(host);
  EXPECT_EQ(host.status, u"状态：完成任务");
  // Each copy named after its person by the title the run gave its print job.
  EXPECT_THAT(lineWith(pdfText(output / "0001-张三.pdf"), "R1C1"), HasSubstr("优秀：张三"));
  EXPECT_THAT(lineWith(pdfText(output / "0002-李四.pdf"), "R1C1"), HasSubstr("优秀：李四"));
  EXPECT_EQ(std::distance(fs::directory_iterator(output), fs::directory_iterator()), 2);

  // A cell that does not exist fails the run, which still shuts the office down.
  host.edit2 = u"9";
  EXPECT_EQ(failureText([&] { batch::runBatchPrint(host); }), u"表格中没有第 9 行第 2 列的单元格");
  EXPECT_EQ(host.status, u"状态：正在打印张三");
  EXPECT_EQ(readFile(path), before);
}

// Templates whose tables the office's import reshapes: rows of uneven width (a framed table and
// one without borders), the covered part of a vertical merge, positioned tables among normal
// ones with tables in a text box and in the header besides.
TEST_F(WordServer, AddressesCellsOfReshapedTablesAsWordDoes) {
  struct Case {
    std::int32_t table, row, column;
    std::u16string text;  // empty: Word has no such cell
  };
  const std::map<std::string, std::vector<Case>> fixtures = {
      {"uneven.docx",
       {{1, 1, 1, u"R1C1"},
        {1, 1, 2, u"R1C2"},
        {1, 1, 3, u""},
        {1, 2, 3, u"R2C3"},
        {1, 3, 2, u"R3C2"},
        {1, 3, 3, u""},
        {2, 1, 1, u"T2R1C1"},
        {2, 3, 3, u""}}},
      {"vmerge.docx", {{1, 1, 2, u"MERGED"}, {1, 2, 2, u""}, {1, 2, 3, u"R2C3"}, {1, 3, 2, u"R3C2"}}},
      {"vmerge.doc", {{1, 1, 2, u"MERGED"}, {1, 2, 2, u""}, {1, 2, 3, u"R2C3"}, {1, 3, 2, u"R3C2"}}},
      {"floating.docx", {{1, 1, 1, u"F1R1C1"}, {2, 1, 1, u"N1R1C1"}, {3, 2, 2, u"F2R2C2"}, {4, 2, 1, u"N2R2C1"}}},
  };
  const Variant app = automation::createObject(u"Word.application");
  for (const auto& [fixture, cases] : fixtures) {
    app.get(u"Documents").callDropping(u"Open", {{Variant(base::fromUtf8(copy(fixture).string()))}});
    for (const auto& c : cases) {
      const auto where =
          fixture + " " + std::to_string(c.table) + ":" + std::to_string(c.row) + "," + std::to_string(c.column);
      if (c.text.empty()) {
        EXPECT_EQ(failureText([&] { cellText(app, c.table, c.row, c.column); }),
                  u"表格中没有第 " + base::fromUtf8(std::to_string(c.row)) + u" 行第 " +
                      base::fromUtf8(std::to_string(c.column)) + u" 列的单元格")
            << where;
      } else {
        EXPECT_EQ(cellText(app, c.table, c.row, c.column).asString(), c.text + u"\r\a") << where;
      }
    }
    if (fixture == "floating.docx") {
      EXPECT_EQ(app.get(u"ActiveDocument").get(u"Tables").get(u"Count").asInt32(), 4);
    }
  }
  app.callDropping(u"quit", {{Variant(0)}});
}

// A table's cells as Word lists them, each with the (row, column) that Cell reaches it by: a
// merged cell once, neither the covered part of a vertical merge nor the office's filler cells.
TEST_F(WordServer, ListsTheCellsOfATableAsWordDoes) {
  struct Listed {
    std::int32_t row, column;
    std::u16string text;
    bool operator==(const Listed&) const = default;
  };
  // A full grid whose cells hold R1C1, R1C2, ... after a prefix.
  const auto grid = [](std::int32_t rows, std::int32_t columns, const std::u16string& prefix) {
    std::vector<Listed> cells;
    for (std::int32_t row = 1; row <= rows; ++row) {
      for (std::int32_t column = 1; column <= columns; ++column) {
        cells.push_back({row, column, prefix + u"R" + base::fromUtf8(std::to_string(row)) + u"C" +
                                          base::fromUtf8(std::to_string(column))});
      }
    }
    return cells;
  };
  const std::vector<Listed> vmerge = {{1, 1, u"R1C1"}, {1, 2, u"MERGED"}, {1, 3, u"R1C3"}, {2, 1, u"R2C1"},
                                      {2, 3, u"R2C3"}, {3, 1, u"R3C1"},   {3, 2, u"R3C2"}, {3, 3, u"R3C3"}};
  const std::map<std::string, std::vector<Listed>> fixtures = {
      {"table.docx", grid(3, 3, u"")},
      {"table.doc", grid(3, 3, u"")},
      {"merged.docx",
       {{1, 1, u"M1"},
        {1, 2, u"R1C3"},
        {2, 1, u"R2C1"},
        {2, 2, u"R2C2"},
        {2, 3, u"R2C3"},
        {3, 1, u"R3C1"},
        {3, 2, u"R3C2"},
        {3, 3, u"R3C3a"},
        {3, 4, u"R3C3b"}}},
      {"uneven.docx",
       {{1, 1, u"R1C1"},
        {1, 2, u"R1C2"},
        {2, 1, u"R2C1"},
        {2, 2, u"R2C2"},
        {2, 3, u"R2C3"},
        {3, 1, u"R3C1"},
        {3, 2, u"R3C2"}}},
      {"vmerge.docx", vmerge},
      {"vmerge.doc", vmerge},
      // A nested table's cell and row each end with a mark, and an empty paragraph follows it.
      {"nested-first.docx",
       {{1, 1, u"OUTER\rINNER\r\a\r\a"}, {1, 2, u"OUTER-R1C2"}, {2, 1, u"OUTER-R2C1"}, {2, 2, u"OUTER-R2C2"}}},
      {"floating.docx", grid(2, 2, u"F1")},
  };
  const auto listedAs = [](const Variant& cell) {
    return Listed{cell.get(u"RowIndex").asInt32(), cell.get(u"ColumnIndex").asInt32(),
                  cell.get(u"Range").get(u"Text").asString()};
  };
  const Variant app = automation::createObject(u"Word.application");
  for (auto [fixture, expected] : fixtures) {
    for (Listed& cell : expected) cell.text += u"\r\a";  // Word's end-of-cell mark
    openDocument(app, copy(fixture));
    const Variant table = app.get(u"ActiveDocument").get(u"Tables").call(u"Item", {{Variant(1)}});
    const Variant cells = table.get(u"Range").get(u"Cells");
    std::vector<Listed> listed;
    for (std::int32_t index = 1; index <= cells.get(u"Count").asInt32(); ++index) {
      listed.push_back(listedAs(cells.call(u"Item", {{Variant(index)}})));
    }
    EXPECT_EQ(listed, expected) << fixture;
    // The cell a print run would fill at that (row, column) is the cell listed, and its own
    // range's cells are itself alone.
    for (const auto& cell : listed) {
      const Variant reached = table.call(u"Cell", {{Variant(cell.row), Variant(cell.column)}});
      const auto where = fixture + " " + std::to_string(cell.row) + "," + std::to_string(cell.column);
      EXPECT_EQ(listedAs(reached), cell) << where;
      const Variant own = reached.get(u"Range").get(u"Cells");
      EXPECT_EQ(own.get(u"Count").asInt32(), 1) << where;
      EXPECT_EQ(listedAs(own.call(u"Item", {{Variant(1)}})), cell) << where;
    }
  }
  app.callDropping(u"quit", {{Variant(0)}});
}

TEST_F(WordServer, CellsFailAsWordsCollectionsDo) {
  const Variant app = automation::createObject(u"Word.application");
  const Variant document = openDocument(app, copy("merged.docx"));
  const Variant range = document.get(u"Tables").call(u"Item", {{Variant(1)}}).get(u"Range");
  EXPECT_EQ(range.call(u"Cells", {{Variant(9)}}).get(u"Range").get(u"Text").asString(), u"R3C3b\r\a");
  for (const std::int32_t index : {0, 10}) {
    const auto item = [&] { range.get(u"Cells").call(u"Item", {{Variant(index)}}); };
    EXPECT_EQ(failureText(item), u"集合中没有第 " + base::fromUtf8(std::to_string(index)) + u" 个单元格（共有 9 个）");
    EXPECT_EQ(statusOf(item), automation::status::word::kNoSuchMember);
  }
  // The office has no one text range for a whole table: it is refused, not read as empty.
  EXPECT_EQ(failureText([&] { range.get(u"Text"); }), u"整个表格的区域只能列出单元格（Cells），请读写单元格的区域");
  EXPECT_EQ(failureText([&] { range.callDropping(u"Collapse", {{Variant(1)}}); }),
            u"整个表格的区域只能列出单元格（Cells），请读写单元格的区域");
  const auto outside = [&] { document.get(u"Content").get(u"Cells"); };
  EXPECT_EQ(failureText(outside), u"此命令无效，因为所选内容不在表格中");
  EXPECT_EQ(statusOf(outside), automation::status::word::kNoSuchMember);
  app.callDropping(u"quit", {{Variant(0)}});
}

// What the run prints is what Word would print: the name in the cell Word fills, on the page.
TEST_F(WordServer, PrintsIntoTheCellWordWouldFill) {
  struct Case {
    std::string fixture;
    std::u16string row, column;
    std::string replaced, besideIt;  // the text the name replaces, and one on the same line
  };
  const Case cases[] = {
      {"uneven.docx", u"1", u"1", "R1C1", "R1C2"},       {"uneven.docx", u"2", u"2", "R2C2", "R2C1"},
      {"vmerge.docx", u"1", u"2", "MERGED", "R1C1"},     {"vmerge.doc", u"1", u"2", "MERGED", "R1C1"},
      {"floating.docx", u"1", u"1", "F1R1C1", "F1R1C2"},
      // Track Changes left on: the name stands alone, not beside the old text struck through;
      // then comments too, in the text, in a cell and on the cell itself.
      {"tracked.docx", u"1", u"2", "R1C2", "R1C1"},      {"reviewed.docx", u"1", u"2", "R1C2", "R1C1"},
      {"reviewed.doc", u"1", u"2", "R1C2", "R1C1"},
  };
  int number = 0;
  for (const auto& c : cases) {
    const std::string name = "模板" + std::to_string(++number);
    const fs::path path = copy(c.fixture, name + fs::path(c.fixture).extension().string());
    std::vector<std::string> log;
    fake::RecordingHost host(log);
    host.edit1 = base::fromUtf8(path.string());
    host.edit2 = c.row;
    host.edit3 = c.column;
    host.memo = u"张三\n";
    batch::runBatchPrint(host, {.pause = 0ms});
    const std::string page = pdfText(output / "0001-张三.pdf");
    fs::remove(output / "0001-张三.pdf");  // the next case's copy takes the name
    const std::string line = lineWith(page, c.besideIt);
    EXPECT_THAT(line, AllOf(HasSubstr("张三"), Not(HasSubstr(c.replaced)))) << c.fixture << "\n" << page;
  }
}

TEST_F(WordServer, PasswordProtectedTemplatesAreSaidToBe) {
  // encrypted-unknown.docx: an encryption the office cannot read, so it asks for no password.
  for (const std::string fixture : {"password.docx", "password.doc", "encrypted-unknown.docx"}) {
    const fs::path path = copy(fixture);
    std::vector<std::string> log;
    fake::RecordingHost host(log);
    host.edit1 = base::fromUtf8(path.string());
    host.memo = u"张三\n";
    EXPECT_EQ(failureText([&] { batch::runBatchPrint(host); }),
              u"无法打开模板文件“" + host.edit1 + u"”：文档受密码保护，请先在 Word 中取消它的密码再试")
        << fixture;
  }
  // A password given with the request is not tried either.
  const Variant app = automation::createObject(u"Word.application");
  for (const std::string fixture : {"password.docx", "password.doc", "encrypted-unknown.docx"}) {
    const auto open = [&] { openDocument(app, templates / fixture, {{}, {{u"PasswordDocument", Variant(u"密码")}}}); };
    EXPECT_EQ(failureText(open), u"文档受密码保护，请先在 Word 中取消它的密码再试") << fixture;
    EXPECT_EQ(statusOf(open), automation::status::word::kWrongPassword) << fixture;
  }
  app.callDropping(u"quit", {{Variant(0)}});
  EXPECT_EQ(templateFolder(),
            (std::vector<std::string>{"encrypted-unknown.docx", "password.doc", "password.docx"}));
}

// The office is killed while it reads the template, as a document that brings it down would.
// Its own temporary files, which nobody is left to remove, were in the connection's folder.
TEST_F(WordServer, OfficeDyingWhileOpeningTheTemplateIsExplained) {
  const fs::path temporary = folder.path() / "tmp";
  fs::create_directories(temporary);
  environment.set("TMPDIR", temporary.string());
  const fs::path path = copy("table.docx");
  std::atomic<bool> stop = false;
  std::atomic<int> killed = 0;
  std::thread killer([&] {
    while (!stop && killed == 0) {
      for (const int office : testsupport::officeChildren()) {
        if (testsupport::hasFileOpen(office, path)) {
          kill(office, SIGKILL);
          killed = office;
        }
      }
      std::this_thread::sleep_for(1ms);
    }
  });
  std::vector<std::string> log;
  fake::RecordingHost host(log);
  host.edit1 = base::fromUtf8(path.string());
  host.memo = u"张三\n";
  const std::u16string failure = failureText([&] { batch::runBatchPrint(host); });
  stop = true;
  killer.join();
  ASSERT_NE(killed, 0) << "the office never had the template open";
  EXPECT_EQ(failure, u"无法打开模板文件“" + host.edit1 +
                         u"”：办公软件在打开这个文档时意外退出：文档可能已损坏，或含有办公软件无法载入的内容。"
                         u"可以在 Word 中打开它，另存为 .docx 后再试");
  EXPECT_TRUE(fs::is_empty(temporary));
  EXPECT_FALSE(fs::exists(output));  // nothing printed
}

TEST_F(WordServer, OfficeKilledMidRunFailsTheNextCallQuickly) {
  const fs::path path = copy("table.docx");
  TqozWord word(true);
  word.openfile(base::fromUtf8(path.string()));
  word.cellvalue(1, 1, 1, u"张三");
  const auto offices = testsupport::officeChildren();
  ASSERT_EQ(offices.size(), 1u);
  kill(offices[0], SIGKILL);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(failureText([&] { word.cellvalue(1, 1, 1, u"李四"); }), u"办公软件已停止运行");
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  EXPECT_EQ(failureText([&] { word.free(); }), u"办公软件已停止运行");
}

namespace {

// A small file system of its own, mounted for the test; root only.
class SmallFileSystem {
 public:
  explicit SmallFileSystem(const fs::path& at) : at_(at) {
    fs::create_directories(at_);
    mounted_ = mount("tmpfs", at_.c_str(), "tmpfs", 0, "size=24m,mode=0700") == 0;
  }
  ~SmallFileSystem() {
    if (mounted_) umount2(at_.c_str(), MNT_DETACH);
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;
  bool mounted() const { return mounted_; }
  // Writes until nothing more fits.
  void fill() const {
    std::FILE* filler = std::fopen((at_ / "filler").c_str(), "wb");
    static const std::string block(64 * 1024, 'x');
    while (filler && std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
    }
    if (filler) std::fclose(filler);
  }

 private:
  fs::path at_;
  bool mounted_ = false;
};

}  // namespace

TEST_F(WordServer, FullTemporaryFolderIsSaidToBeFull) {
  const SmallFileSystem temporary(folder.path() / "tmp");
  if (!temporary.mounted()) GTEST_SKIP() << "cannot mount a file system here";
  environment.set("TMPDIR", (folder.path() / "tmp").string());
  const fs::path path = copy("table.docx");
  TqozWord word(true);
  word.openfile(base::fromUtf8(path.string()));
  word.cellvalue(1, 1, 1, u"张三");
  temporary.fill();
  const std::u16string failure = failureText([&] { word.Print(); });
  EXPECT_THAT(base::toUtf8(failure), AllOf(HasSubstr("无法生成打印页面：临时文件夹“"), HasSubstr("”空间不足"),
                                                 Not(HasSubstr("SfxBaseModel"))));
  word.free();
  EXPECT_FALSE(fs::exists(output));
}

namespace {

// An HTTP server on the loopback that records the first line of every request it gets and
// answers each with 404.
class RecordingHttpServer {
 public:
  RecordingHttpServer() {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener_, 16) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 || pipe(stop_) != 0) {
      throw std::runtime_error("no HTTP server");
    }
    port_ = ntohs(address.sin_port);
    serving_ = std::thread([this] { serve(); });
  }
  ~RecordingHttpServer() {
    (void)!write(stop_[1], "x", 1);
    serving_.join();
    for (const int fd : {listener_, stop_[0], stop_[1]}) close(fd);
  }
  RecordingHttpServer(const RecordingHttpServer&) = delete;
  RecordingHttpServer& operator=(const RecordingHttpServer&) = delete;

  std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  std::vector<std::string> requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  void serve() {
    for (;;) {
      pollfd fds[2] = {{listener_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
      if (poll(fds, 2, -1) < 0 || fds[1].revents) return;
      const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      std::string request;
      char buffer[4096];
      pollfd wait = {client, POLLIN, 0};
      while (request.find("\r\n\r\n") == std::string::npos && poll(&wait, 1, 2000) > 0) {
        const ssize_t got = read(client, buffer, sizeof buffer);
        if (got <= 0) break;
        request.append(buffer, static_cast<std::size_t>(got));
      }
      {
        std::lock_guard lock(mutex_);
        requests_.push_back(request.substr(0, request.find("\r\n")));
      }
      static constexpr char kAnswer[] = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      (void)!write(client, kAnswer, sizeof kAnswer - 1);
      close(client);
    }
  }

  int listener_ = -1;
  int stop_[2] = {-1, -1};
  int port_ = 0;
  std::mutex mutex_;
  std::vector<std::string> requests_;
  std::thread serving_;
};

}  // namespace

// Every kind of external link a .docx or an .odt can hold points at the server: none of them
// may be requested while the template loads and prints, and the page prints as usual.
TEST_F(WordServer, TemplatesFetchNothingFromTheNetwork) {
  RecordingHttpServer server;
  const fs::path made = folder.path() / "linked";
  const auto script = testsupport::runProgram({"/usr/bin/python3", BATCHPRINT_SOURCE_DIR "/scripts/make-documents.py",
                                               "--linked", server.baseUrl(), made.string()});
  ASSERT_EQ(script.exitCode, 0) << script.err;
  {
    // The server answers, so silence below is the office's.
    const auto probe = testsupport::runProgram({"/usr/bin/python3", "-c",
                                                "import urllib.request, sys\ntry: urllib.request.urlopen(sys.argv[1])\n"
                                                "except Exception: pass",
                                                server.baseUrl() + "probe"});
    ASSERT_EQ(server.requests(), std::vector<std::string>{"GET /probe HTTP/1.1"});
  }
  for (const std::string name : {"linked.docx", "linked.odt"}) {
    const fs::path path = made / name;
    TqozWord word(true);
    word.openfile(base::fromUtf8(path.string()));
    ASSERT_TRUE(word.isDocumentOpen()) << name << ": " << base::toUtf8(word.lastFailure());
    word.cellvalue(1, 1, 1, u"张三");
    word.Print();
    word.closefile();
    word.free();
    const std::string page = pdfText(output / (fs::path(name).stem().string() + "-0001.pdf"));
    EXPECT_THAT(lineWith(page, "张三"), HasSubstr("R1C2")) << name;
    EXPECT_THAT(page, HasSubstr("Linked content of every kind")) << name;
    fs::remove_all(output);
  }
  EXPECT_EQ(server.requests(), std::vector<std::string>{"GET /probe HTTP/1.1"});
}
