// The connection's conversation with Word: what each operation sends, its guards, and the
// failures it swallows.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FailureText.h"
#include "FakeWordServer.h"
#include "Lines.h"
#include "qozWord.h"

using automation::AutomationError;
using automation::Variant;
using testsupport::Lines;
using fake::wordSays;

using testsupport::failureText;

namespace {

// What openfile sends for the path once Word has started.
Lines opening(const std::string& path) {
  return {"put App.AutomationSecurity = i4 3", "get App.documents",
          "call App.documents.open(str \"" + path +
              "\", ReadOnly:=bool -1, AddToRecentFiles:=bool 0, ConfirmConversions:=bool 0) -> result"};
}

const Lines kQuit = {"get App.documents", "get App.documents.Count", "call App.quit(i4 0)"};

}  // namespace

TEST(QozWordConnection, PrintRunConversation) {
  fake::FakeWordServer word;
  {
    TqozWord w(true);
    w.openfile(u"C:\\模板\\证书.docx");
    w.cellvalue(1, 2, 3, u"获奖者：张三");
    w.Print();
    w.closefile();
    w.free();
    EXPECT_EQ(word.liveObjects(), 0);
  }
  EXPECT_EQ(word.log(), (Lines{"put App.visible = bool -1"} + opening("C:\\模板\\证书.docx") +
                         Lines{
                             "get Doc.tables",
                             "call Doc.tables.Item(i4& 1) -> result",
                             "call Doc.tables.Item.Cell(i4& 2, i4& 3) -> result",
                             "get Doc.tables.Item.Cell.Range",
                             "put Doc.tables.Item.Cell.Range.Text = str \"获奖者：张三\"",
                             "call Doc.PrintOut(Background:=bool 0)",
                             "call Doc.Close(i4 0)",
                         } +
                         kQuit));
}

// The user opens a document of their own in the visible Word while the run pauses; Word makes
// it the active one. The run's writes, prints and close still reach only the template, and Word
// is left running with the user's document.
TEST(QozWordConnection, DocumentTheUserOpensMeanwhileIsNeverTouched) {
  fake::FakeWordServer word;
  word.answer("App.documents.Count", Variant(std::int32_t{1}));
  {
    TqozWord w(true);
    w.openfile(u"t.docx");
    word.log().clear();
    w.cellvalue(1, 1, 1, u"张三");
    w.Print();
    w.closefile();
    w.free();
  }
  for (const auto& line : word.log()) EXPECT_THAT(line, testing::Not(testing::HasSubstr("ActiveDocument")));
  EXPECT_THAT(word.log(), testing::Not(testing::Contains(testing::HasSubstr("quit"))));
  EXPECT_EQ(Lines(word.log().end() - 3, word.log().end()),
            (Lines{"call Doc.Close(i4 0)", "get App.documents", "get App.documents.Count"}));
  EXPECT_EQ(word.liveObjects(), 0);  // Word is released, not quit
}

TEST(QozWordConnection, FreeWithoutCloseFileClosesTheTemplateFirst) {
  fake::FakeWordServer word;
  {
    TqozWord w(true);
    w.createnewfile();
    word.log().clear();
  }  // the destructor frees
  EXPECT_EQ(word.log(), Lines{"call Doc.Close(i4 0)"} + kQuit);
  EXPECT_EQ(word.liveObjects(), 0);
}

TEST(QozWordConnection, SmallerOperations) {
  struct Case {
    const char* name;
    std::function<void(TqozWord&)> operation;
    Lines sent;
  };
  const Case cases[] = {
      {"show", [](TqozWord& w) { w.show(false); }, {"put App.visible = bool 0"}},
      {"createnewfile",
       [](TqozWord& w) { w.createnewfile(); },
       {"get App.documents", "call App.documents.add() -> result"}},
      // the document is gone after the first
      {"closefile twice", [](TqozWord& w) { w.closefile(), w.closefile(); }, {"call Doc.Close(i4 0)"}},
  };
  for (const auto& c : cases) {
    fake::FakeWordServer word;
    TqozWord w(true);
    w.createnewfile();
    word.log().clear();
    c.operation(w);
    EXPECT_EQ(word.log(), c.sent) << c.name;
    EXPECT_TRUE(w.isDocumentOpen()) << c.name;
  }
}

TEST(QozWordConnection, StartsHiddenWhenAsked) {
  fake::FakeWordServer word;
  TqozWord w(false);
  EXPECT_EQ(word.log(), (Lines{"put App.visible = bool 0"}));
  EXPECT_TRUE(w.isStarted());
  EXPECT_FALSE(w.isDocumentOpen());
}

TEST(QozWordConnection, WordThatCannotBeCreatedMakesEveryGuardedOperationSilent) {
  fake::FakeWordServer word;
  word.failCreation(wordSays(u"Server execution failed"));
  TqozWord w(true);
  EXPECT_FALSE(w.isStarted());
  EXPECT_EQ(w.lastFailure(), u"Server execution failed");

  w.openfile(u"t.docx");
  w.createnewfile();
  w.cellvalue(1, 1, 1, u"x");
  w.Print();
  w.closefile();
  EXPECT_FALSE(w.isDocumentOpen());
  EXPECT_EQ(failureText([&] { w.show(true); }), u"Invalid variant operation");
  w.free();
  EXPECT_TRUE(word.log().empty());
}

TEST(QozWordConnection, UnregisteredWordIsAnInvalidClassString) {
  TqozWord w(true);
  EXPECT_FALSE(w.isStarted());
  EXPECT_EQ(w.lastFailure(), u"Invalid class string, ProgID: \"Word.application\"");
}

TEST(QozWordConnection, WordThatCannotBeShownIsNotStartedButStillQuit) {
  fake::FakeWordServer word;
  word.failOn("put App.visible", wordSays(u"Access denied."));
  {
    TqozWord w(true);
    EXPECT_FALSE(w.isStarted());
    EXPECT_EQ(w.lastFailure(), u"Access denied");
    w.openfile(u"t.docx");  // not started: sends nothing
    w.free();
  }
  EXPECT_EQ(word.log(), Lines{"put App.visible = bool -1"} + kQuit);
  EXPECT_EQ(word.liveObjects(), 0);
}

TEST(QozWordConnection, TemplateThatCannotBeOpenedIsSwallowedAndWordStillQuits) {
  fake::FakeWordServer word;
  word.failOn("call App.documents.open", wordSays(u"此文件不存在。"));
  TqozWord w(true);
  w.openfile(u"missing.docx");
  EXPECT_TRUE(w.isStarted());
  EXPECT_FALSE(w.isDocumentOpen());
  EXPECT_EQ(w.lastFailure(), u"此文件不存在。");
  EXPECT_EQ(word.liveObjects(), 1);  // documents collection released after the failure

  word.log().clear();
  w.cellvalue(1, 1, 1, u"x");
  w.Print();
  w.closefile();
  w.free();
  EXPECT_EQ(word.log(), kQuit);
}

TEST(QozWordConnection, FailedSecondOpenClearsTheDocumentFlag) {
  fake::FakeWordServer word;
  word.failOn("call App.documents.open", wordSays(u"bad"), 2);
  TqozWord w(true);
  w.openfile(u"a.docx");
  EXPECT_TRUE(w.isDocumentOpen());
  w.openfile(u"b.docx");
  EXPECT_FALSE(w.isDocumentOpen());
  word.log().clear();
  w.Print();
  w.closefile();
  EXPECT_TRUE(word.log().empty());
  w.free();  // the first document is still the connection's, and goes unsaved
  EXPECT_EQ(word.log(), Lines{"call Doc.Close(i4 0)"} + kQuit);
}

TEST(QozWordConnection, FailedCreateNewFileIsSwallowed) {
  fake::FakeWordServer word;
  word.failOn("call App.documents.add", wordSays(u"no room"));
  TqozWord w(true);
  w.createnewfile();
  EXPECT_FALSE(w.isDocumentOpen());
  EXPECT_EQ(w.lastFailure(), u"no room");
}

TEST(QozWordConnection, RefusedMacroSecurityDoesNotStopTheOpen) {
  fake::FakeWordServer word;
  word.failOn("put App.AutomationSecurity", AutomationError::unknownMember(u"AutomationSecurity"));
  TqozWord w(true);
  w.openfile(u"t.docx");
  EXPECT_TRUE(w.isDocumentOpen());
  EXPECT_EQ(Lines(word.log().end() - 3, word.log().end()), opening("t.docx"));
}

TEST(QozWordConnection, CellAndPrintFailuresReachTheCallerAndReleaseTheirObjects) {
  struct Case {
    const char* failing;
    std::function<void(TqozWord&)> operation;
  };
  const Case cases[] = {
      {"call Doc.tables.Item", [](TqozWord& w) { w.cellvalue(2, 1, 1, u"x"); }},
      {"call Doc.tables.Item.Cell", [](TqozWord& w) { w.cellvalue(1, 9, 1, u"x"); }},
      {"put Doc.tables.Item.Cell.Range.Text", [](TqozWord& w) { w.cellvalue(1, 1, 1, u"x"); }},
      {"call Doc.PrintOut", [](TqozWord& w) { w.Print(); }},
      {"call Doc.Close", [](TqozWord& w) { w.closefile(); }},
  };
  for (const auto& c : cases) {
    fake::FakeWordServer word;
    word.failOn(c.failing, wordSays(u"The requested member of the collection does not exist."));
    TqozWord w(true);
    w.openfile(u"t.docx");
    EXPECT_EQ(failureText([&] { c.operation(w); }), u"The requested member of the collection does not exist")
        << c.failing;
    EXPECT_TRUE(w.isDocumentOpen()) << c.failing;
    // the application and the document; a failed close lets the document go all the same
    EXPECT_EQ(word.liveObjects(), c.failing == std::string("call Doc.Close") ? 1 : 2) << c.failing;
  }
}

TEST(QozWordConnection, FailingQuitReachesTheCallerOnceAndReleasesWord) {
  fake::FakeWordServer word;
  word.failOn("call App.quit", wordSays(u"busy"), 0);
  {
    TqozWord w(true);
    EXPECT_EQ(failureText([&] { w.free(); }), u"busy");
    EXPECT_EQ(word.liveObjects(), 0);
  }  // the destructor sends no second quit
  EXPECT_EQ(word.log(), Lines{"put App.visible = bool -1"} + kQuit);
}

TEST(QozWordConnection, DestroyedWithoutFreeStillQuitsWord) {
  fake::FakeWordServer word;
  word.failOn("call App.quit", wordSays(u"gone"));
  {
    TqozWord w(true);
    w.openfile(u"t.docx");
  }
  EXPECT_EQ(word.log().back(), "call App.quit(i4 0)");
  EXPECT_EQ(word.liveObjects(), 0);
}
