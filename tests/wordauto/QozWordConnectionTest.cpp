// The connection's conversation with Word: what each operation sends, its guards, and the
// failures it swallows.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Utf.h"
#include "tests/support/ConnectionTraffic.h"
#include "tests/support/FailureText.h"
#include "tests/support/FakeWordServer.h"
#include "tests/support/Lines.h"
#include "wordauto/qozWord.h"

using automation::AutomationError;
using automation::Variant;
using testsupport::Lines;
using fake::wordSays;

using testsupport::failureText;

namespace {

using fake::kQuitLines;
using fake::openLines;
using fake::startLines;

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
  EXPECT_EQ(word.log(), (startLines() + openLines("C:\\模板\\证书.docx") +
                         Lines{
                             "get Doc.tables",
                             "call Doc.tables.Item(i4& 1) -> result",
                             "call Doc.tables.Item.Cell(i4& 2, i4& 3) -> result",
                             "get Doc.tables.Item.Cell.Range",
                             "put Doc.tables.Item.Cell.Range.Text = str \"获奖者：张三\"",
                             "call Doc.PrintOut(Background:=bool 0)",
                             "call Doc.Close(i4 0)",
                         } +
                         kQuitLines));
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
  EXPECT_EQ(Lines(word.log().end() - 4, word.log().end()), Lines{"call Doc.Close(i4 0)"} + fake::kReleaseLines);
  EXPECT_EQ(word.liveObjects(), 0);  // Word is released, not quit
}

TEST(QozWordConnection, FreeWithoutCloseFileClosesTheTemplateFirst) {
  fake::FakeWordServer word;
  {
    TqozWord w(true);
    w.createnewfile();
    word.log().clear();
  }  // the destructor frees
  EXPECT_EQ(word.log(), Lines{"call Doc.Close(i4 0)"} + kQuitLines);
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
  EXPECT_EQ(word.log(), startLines(false));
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
  // quit at once: nothing else is asked of a Word that does not do as it is told
  EXPECT_EQ(word.log(), (Lines{"put App.visible = bool -1", "call App.quit(i4 0)"}));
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
  EXPECT_EQ(word.log(), kQuitLines);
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
  EXPECT_EQ(word.log(), Lines{"call Doc.Close(i4 0)"} + kQuitLines);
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
  EXPECT_EQ(Lines(word.log().end() - 5, word.log().end()), openLines("t.docx"));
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
  EXPECT_EQ(word.log(), startLines() + kQuitLines);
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

// Word hands back the user's own open document when asked to open its file again: the names
// would go into it and the close would throw the user's edits away.
TEST(QozWordConnection, TemplateTheUserHasOpenAlreadyIsRefusedAndTheirDocumentUntouched) {
  fake::FakeWordServer word;
  word.answer("App.documents.Count", Variant(std::int32_t{2}));
  int item = 0;
  word.answer("App.documents.Item.FullName", [&](const fake::Request&) {
    // Windows' names differ in case and slashes and still mean the one file.
    return Variant(++item == 1 ? u"D:\\其他.docx" : u"c:/模板/证书.DOCX");
  });
  {
    TqozWord w(true);
    w.openfile(u"C:\\模板\\证书.docx");
    EXPECT_FALSE(w.isDocumentOpen());
    EXPECT_EQ(w.lastFailure(), u"这个文件已在 Word 中打开，可能还有没保存的修改：请先在 Word 中保存并关闭它，再开始打印");
    w.Print();
    w.closefile();
    w.free();
  }
  EXPECT_EQ(word.log(), (startLines() + Lines{"put App.AutomationSecurity = i4 3", "get App.documents",
                                              "get App.documents.Count", "call App.documents.Item(i4 1) -> result",
                                              "get App.documents.Item.FullName", "call App.documents.Item(i4 2) -> result",
                                              "get App.documents.Item.FullName"} +
                         fake::kReleaseLines));
  EXPECT_EQ(word.liveObjects(), 0);
}

TEST(QozWordConnection, OpenThatHandsBackNoDocumentFailsSayingWhy) {
  fake::FakeWordServer word;
  word.answer("App.documents.open", Variant());
  TqozWord w(true);
  w.openfile(u"C:\\下载\\证书.docx");
  EXPECT_FALSE(w.isDocumentOpen());
  EXPECT_NE(w.lastFailure().find(u"受保护的视图"), std::u16string::npos) << base::toUtf8(w.lastFailure());
  word.log().clear();
  w.cellvalue(1, 1, 1, u"张三");
  w.Print();
  EXPECT_TRUE(word.log().empty());
}

// WPS hands every client its one running instance, which may hold the user's spreadsheets that
// its documents do not count; a Word the user had running is theirs too.
TEST(QozWordConnection, InstanceTheUserHadRunningIsNeverQuit) {
  fake::FakeWordServer word(fake::FakeWordServer::Registered{.runningInstance = true});
  {
    TqozWord w(true);
    EXPECT_TRUE(w.wasRunningBefore());
    w.openfile(u"t.docx");
    w.free();
  }
  EXPECT_EQ(word.log(), (startLines() + openLines("t.docx") +
                         Lines{"call Doc.Close(i4 0)", "put App.DisplayAlerts = i4 -1"}));
  EXPECT_EQ(word.liveObjects(), 0);
}

TEST(QozWordConnection, WpsAnswersWhereWordIsNotRegistered) {
  for (const char16_t* progId : {u"KWPS.Application", u"WPS.Application"}) {
    fake::FakeWordServer wps(fake::FakeWordServer::Registered{.progId = progId});
    wps.answer("App.Name", Variant(u"WPS 文字"));
    TqozWord w(true);
    EXPECT_TRUE(w.isStarted()) << base::toUtf8(w.lastFailure());
    EXPECT_EQ(w.applicationName(), u"WPS 文字");
    w.openfile(u"t.docx");
    EXPECT_TRUE(w.isDocumentOpen());
  }
}

TEST(QozWordConnection, WordIsPreferredToWps) {
  fake::FakeWordServer wps(fake::FakeWordServer::Registered{.progId = u"KWPS.Application"});
  fake::FakeWordServer word;
  TqozWord w(true);
  EXPECT_EQ(word.creations(), 1);
  EXPECT_EQ(wps.creations(), 0);
  EXPECT_EQ(w.applicationName(), u"Word");  // the fake says no name
}

// A failure of Word's own start is not a missing Word: WPS is not tried in its place.
TEST(QozWordConnection, WordThatFailsToStartIsNotReplacedByWps) {
  fake::FakeWordServer wps(fake::FakeWordServer::Registered{.progId = u"KWPS.Application"});
  fake::FakeWordServer word;
  word.failCreation(AutomationError::creationFailed(0x80080005, u"Word.application"));
  TqozWord w(true);
  EXPECT_FALSE(w.isStarted());
  EXPECT_EQ(w.lastFailureStatus(), 0x80080005u);
  EXPECT_EQ(wps.creations(), 0);
}

// Settings that keep dialogs and revisions out, which not every Word or WPS has: the run goes on
// without them.
TEST(QozWordConnection, SettingsThatWordOrWpsLacksDoNotStopTheRun) {
  for (const char* failing : {"put App.DisplayAlerts", "get App.Name", "put Doc.TrackRevisions",
                              "get App.NormalTemplate", "put App.NormalTemplate.Saved"}) {
    fake::FakeWordServer word;
    word.failOn(failing, AutomationError::unknownMember(u"x"), 0);
    {
      TqozWord w(true);
      EXPECT_TRUE(w.isStarted()) << failing;
      EXPECT_EQ(w.applicationName(), u"Word") << failing;
      w.openfile(u"t.docx");
      EXPECT_TRUE(w.isDocumentOpen()) << failing;
      w.free();
    }
    EXPECT_EQ(word.log().back(), "call App.quit(i4 0)") << failing;
    EXPECT_EQ(word.liveObjects(), 0) << failing;
  }
}

TEST(QozWordConnection, AbandonSendsNothingAndLetsEverythingGo) {
  fake::FakeWordServer word;
  {
    TqozWord w(true);
    w.openfile(u"t.docx");
    word.log().clear();
    w.abandon();
    EXPECT_EQ(word.liveObjects(), 0);
    w.Print();
    w.free();
  }
  EXPECT_TRUE(word.log().empty());
}
