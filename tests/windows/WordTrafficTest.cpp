// What TqozWord and a print run send to Word as IDispatch traffic: the test server is created as
// "Word.application" through CLSIDFromProgID and CoCreateInstance, since nothing is registered
// in the core's in-process registry here.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "base/Utf.h"
#include "base/Failure.h"
#include "batch/Photos.h"
#include "batch/PrintRun.h"
#include "tests/support/Lines.h"
#include "tests/support/RecordingHost.h"
#include "tests/windows/support/ComApartment.h"
#include "tests/windows/support/PreviewTable.h"
#include "tests/windows/support/RecordingServer.h"
#include "tests/windows/support/StoryWalk.h"
#include "wordauto/qozWord.h"

using testsupport::Lines;

namespace {

std::string get(const std::string& path) { return path + " METHOD|PROPERTYGET [] -> result"; }
std::string put(const std::string& path, const std::string& value) {
  return path + " PROPERTYPUT [DISPID_PROPERTYPUT:=" + value + "]";
}

HRESULT answerInt(VARIANT* result, std::int32_t value) {
  V_VT(result) = VT_I4;
  V_I4(result) = value;
  return S_OK;
}

HRESULT answerBool(VARIANT* result, bool value) {
  V_VT(result) = VT_BOOL;
  V_BOOL(result) = value ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

class WordTraffic : public testing::Test {
 protected:
  wintest::ComApartment apartment;
  Lines log;
  wintest::RecordingServer word{log};
  wintest::ClassRegistration registration{word, L"Word.application"};
  // The window's boxes for a print run of two names.
  fake::RecordingHost host{log};

  WordTraffic() {
    host.edit1 = u"D:\\证书.docx";
    host.edit2 = u"2";
    host.edit3 = u"3";
    host.edit4 = u"获奖者：";
    host.memo = u"张三\n李四";
  }
};

// Open's named arguments, last first as IDispatch receives them.
std::string open(const std::string& path) {
  return "App.documents.open METHOD [PasswordDocument:=str \"BatchPrint-7f3c9a51-no-password\", ConfirmConversions:=bool "
         "0, AddToRecentFiles:=bool 0, ReadOnly:=bool -1, str \"" +
         path + "\"] -> result";
}

const Lines kStart = {put("App.visible", "bool -1"), put("App.DisplayAlerts", "i4 0"), get("App.Name")};

Lines opening(const std::string& path) {
  return {put("App.AutomationSecurity", "i4 3"), get("App.documents"), get("App.documents.Count"), open(path),
          put("Doc.TrackRevisions", "bool 0")};
}

const Lines kCellWrite = {
    get("Doc.tables"),
    "Doc.tables.Item METHOD [i4& 1] -> result",
    // Cell(row, column) with row 2 and column 3, last argument first
    "Doc.tables.Item.Cell METHOD [i4& 3, i4& 2] -> result",
    get("Doc.tables.Item.Cell.Range"),
};

const std::string kPrint = "Doc.PrintOut METHOD [Background:=bool 0]";
const Lines kClosing = {"Doc.Close METHOD [i4 0]",          get("App.documents"),
                        get("App.documents.Count"),         get("App.NormalTemplate"),
                        put("App.NormalTemplate.Saved", "bool -1"), "App.quit METHOD [i4 0]"};

}  // namespace

TEST_F(WordTraffic, ConnectionStartsOpensWritesPrintsClosesAndQuits) {
  {
    TqozWord w(true);
    ASSERT_TRUE(w.isStarted()) << base::toUtf8(w.lastFailure());
    EXPECT_EQ(word.creations(), 1);
    w.openfile(u"C:\\模板\\证书.docx");
    ASSERT_TRUE(w.isDocumentOpen()) << base::toUtf8(w.lastFailure());
    w.cellvalue(1, 2, 3, u"获奖者：张三");
    EXPECT_EQ(word.liveObjects(), 2);  // only the application and the document stay held
    w.Print();
    w.closefile();
    w.free();
    EXPECT_EQ(word.liveObjects(), 0);
  }
  EXPECT_EQ(log, (kStart + opening("C:\\模板\\证书.docx") + kCellWrite + Lines{put("Doc.tables.Item.Cell.Range.Text", "str \"获奖者：张三\""), kPrint} +
                  kClosing));
}

TEST_F(WordTraffic, EditingOperations) {
  struct Case {
    const char* name;
    std::function<void(TqozWord&)> operation;
    Lines sent;
  };
  const auto font = [](const std::string& member, const std::string& property, const std::string& value) {
    return Lines{get("App.Selection"), get("App.Selection." + member),
                 put("App.Selection." + member + "." + property, value)};
  };
  const TFont songti{static_cast<unsigned>(TFontStyle::fsBold) | static_cast<unsigned>(TFontStyle::fsUnderline),
                     0x000000FF, u"宋体", 12};
  const Case cases[] = {
      {"addtext", [&](TqozWord& w) { w.addtext(u"你好", songti, 1, true); },
       font("font", "Bold", "i4 1") + font("font", "Italic", "i4 0") + font("font", "Underline", "i4 1") +
           font("font", "Color", "i4 255") + font("Font", "name", "str \"宋体\"") + font("Font", "size", "i4 12") +
           Lines{get("App.Selection"), get("App.Selection.ParagraphFormat"),
                 put("App.Selection.ParagraphFormat.Alignment", "i4& 1"), get("App.Selection"),
                 "App.Selection.TypeText METHOD [str \"你好\"]", get("App.Selection"),
                 "App.Selection.TypeParagraph METHOD []"}},
      {"MoveUp",
       [](TqozWord& w) { w.MoveUp(); },
       {get("App.Selection"), "App.Selection.MoveUP METHOD [Extend:=i4 0, Count:=i4 1, Unit:=i4 5]",
        get("App.Selection"), "App.Selection.HomeKey METHOD [Extend:=i4 0, Unit:=i4 5]"}},
      {"addtable",
       [](TqozWord& w) { w.addtable(3, 2); },
       {get("App.ActiveDocument"), get("App.ActiveDocument.Content"),
        "App.ActiveDocument.Content.Collapse METHOD [i4 0]", get("App.ActiveDocument"),
        get("App.ActiveDocument.tables"),
        "App.ActiveDocument.tables.add METHOD [i4& 2, i4& 3, var& obj App.ActiveDocument.Content]"}},
  };
  TqozWord w(true);
  w.openfile(u"t.docx");
  ASSERT_TRUE(w.isDocumentOpen()) << base::toUtf8(w.lastFailure());
  for (const auto& c : cases) {
    log.clear();
    c.operation(w);
    EXPECT_EQ(log, c.sent) << c.name;
    EXPECT_EQ(word.liveObjects(), 2) << c.name;
  }
}

TEST_F(WordTraffic, ReplaceTextSendsElevenArgumentsAndReadsTheBooleanAnswer) {
  int executes = 0;
  // Found once, then no more: two passes.
  word.answer("App.ActiveDocument.Range.Find.Execute",
              [&](DISPPARAMS&, VARIANT* result, EXCEPINFO*) { return answerBool(result, ++executes == 1); });
  TqozWord w(true);
  w.openfile(u"t.docx");
  log.clear();
  w.replacetext(u"旧", u"新");
  const Lines pass = {get("App.ActiveDocument"), get("App.ActiveDocument.Range"), get("App.ActiveDocument.Range.Find"),
                      "App.ActiveDocument.Range.Find.Execute METHOD [bool -1, str \"新\", omitted, omitted, omitted, "
                      "omitted, omitted, omitted, omitted, omitted, str \"旧\"] -> result"};
  EXPECT_EQ(log, pass + pass);
  EXPECT_EQ(word.liveObjects(), 2);
}

TEST_F(WordTraffic, PrintRunOfTwoNames) {
  batch::runBatchPrint(host);

  const auto turn = [](int line, const std::string& name) {
    return Lines{"read line " + std::to_string(line),
                 "stop?",
                 "status 状态：正在打印" + name,
                 "read Edit3",
                 "read Edit4",
                 "read Edit2"} +
           kCellWrite + Lines{put("Doc.tables.Item.Cell.Range.Text", "str \"获奖者：" + name + "\"")} +
           // read back, through the cell it reached, before it is printed
           Lines{get("Doc.tables.Item.Cell.Range"), get("Doc.tables.Item.Cell.Range.Text"), kPrint} +
           fake::pauseEntries();
  };
  EXPECT_EQ(log, (Lines{"stop?"} + kStart + Lines{"read Edit1"} + opening("D:\\证书.docx") + wintest::kStoryWalk +
                  Lines{"count lines", "read line 0", "read line 1"} +
                  turn(0, "张三") + turn(1, "李四") + kClosing + Lines{"status 状态：完成任务"}));
  EXPECT_EQ(host.status, u"状态：完成任务");
  EXPECT_EQ(word.creations(), 1);
  EXPECT_EQ(word.liveObjects(), 0);
}

// Explorer hands a document the user double-clicks to the running, visible Word, which makes it
// the active document. That happens here during the first pause: the run's writes, prints and
// close still go to the template alone, and Word is left running with the user's document.
TEST_F(WordTraffic, DocumentTheUserOpensDuringAPauseStaysOpenAndUntouched) {
  IDispatch* opened = nullptr;
  host.onPump = [&](int pump) {
    if (pump != 10) return;
    opened = word.newObject("UserDoc");
    word.answer("App.ActiveDocument", [&](DISPPARAMS&, VARIANT* result, EXCEPINFO*) {
      V_VT(result) = VT_DISPATCH;
      V_DISPATCH(result) = opened;
      opened->AddRef();
      return S_OK;
    });
    word.answer("App.documents.Count", [](DISPPARAMS&, VARIANT* result, EXCEPINFO*) { return answerInt(result, 1); });
  };

  batch::runBatchPrint(host);

  ASSERT_NE(opened, nullptr);
  for (const auto& line : log) {
    EXPECT_THAT(line,
                testing::Not(testing::AnyOf(testing::HasSubstr("ActiveDocument"), testing::HasSubstr("UserDoc"))));
  }
  EXPECT_EQ(std::count(log.begin(), log.end(), kPrint), 2);
  EXPECT_EQ(Lines(log.end() - 5, log.end()),
            (Lines{"Doc.Close METHOD [i4 0]", get("App.documents"), get("App.documents.Count"),
                   put("App.DisplayAlerts", "i4 -1"), "status 状态：完成任务"}));
  EXPECT_EQ(word.liveObjects(), 1);  // the user's document alone: Word was released, not quit
  opened->Release();
  EXPECT_EQ(word.liveObjects(), 0);
}

// A template with a placeholder in its main text and one in its primary header, the boxes left
// empty: the stories walked and both placeholders found before the first copy, then each copy's
// fields written over them through their ranges' Text and read back. Word's Find would read "^"
// as a code and takes no text over 255 characters: a value goes in as it stands, whatever it is.
TEST_F(WordTraffic, PlaceholdersInTheMainTextAndAHeaderAreWrittenInEachCopy) {
  word.stories({{1, u"兹授予{{1}}同志\r"}, {7, u"奖项：{{2}}\r"}});
  const std::u16string longValue = u"^p^&一等奖" + std::u16string(293, u'长');
  ASSERT_EQ(longValue.size(), 300u);
  host.edit2 = u"";
  host.edit3 = u"";
  host.memo = u"张三\t二等奖\n李四\t" + longValue + u"\n";
  std::vector<std::pair<std::u16string, std::u16string>> printed;  // main text and header
  word.answer("Doc.PrintOut", [&](DISPPARAMS&, VARIANT*, EXCEPINFO*) {
    printed.emplace_back(word.storyText(1), word.storyText(7));
    return S_OK;
  });

  batch::runBatchPrint(host);

  const std::string longText = base::toUtf8(longValue);
  using Texts = std::vector<std::pair<std::u16string, std::u16string>>;
  EXPECT_EQ(printed, (Texts{{u"兹授予张三同志\r", u"奖项：二等奖\r"}, {u"兹授予李四同志\r", u"奖项：" + longValue + u"\r"}}));

  // Both stories reached as Doc.StoryRanges.Item: the main text, then Item(7), whose shapes are
  // counted for text boxes.
  const std::string story = "Doc.StoryRanges.Item";
  const auto item = [&](int type) { return story + " METHOD [i4 " + std::to_string(type) + "] -> result"; };
  const Lines walk = {get("Doc.Sections"),
                      "Doc.Sections.Item METHOD [i4 1] -> result",
                      get("Doc.Sections.Item.Headers"),
                      "Doc.Sections.Item.Headers.Item METHOD [i4 1] -> result",
                      get("Doc.Sections.Item.Headers.Item.Range"),
                      get("Doc.Sections.Item.Headers.Item.Range.StoryType"),
                      get("Doc.StoryRanges"),
                      item(1),
                      get(story + ".NextStoryRange"),
                      item(2),
                      item(3),
                      item(5),
                      item(6),
                      item(7),
                      get(story + ".ShapeRange"),
                      get(story + ".ShapeRange.Count"),
                      get(story + ".NextStoryRange"),
                      item(8),
                      item(9),
                      item(10),
                      item(11)};
  // A range of the story's own searched once, its named arguments last first, the match's range kept.
  const auto finding = [&](const std::string& placeholder) {
    return Lines{get(story + ".Duplicate"), get(story + ".Duplicate.Find"),
                 put(story + ".Duplicate.Find.MatchByte", "bool -1"),
                 story + ".Duplicate.Find.Execute METHOD [Format:=bool 0, Wrap:=i4 0, Forward:=bool -1, "
                         "MatchAllWordForms:=bool 0, MatchSoundsLike:=bool 0, MatchWildcards:=bool 0, "
                         "MatchWholeWord:=bool 0, MatchCase:=bool -1, FindText:=str \"" +
                     placeholder + "\"] -> result",
                 get(story + ".Duplicate.Duplicate"), story + ".Duplicate.Collapse METHOD [i4 0]"};
  };
  const std::string site = story + ".Duplicate.Duplicate";
  // Each copy: both ranges written over, then read back, then both stories, to see no
  // placeholder is left.
  const auto turn = [&](const std::string& name, const std::string& award) {
    return Lines{put(site + ".Text", "str \"" + name + "\""),
                 put(site + ".Text", "str \"" + award + "\""),
                 get(site + ".Text"),
                 get(site + ".Text"),
                 get(story + ".Text"),
                 get(story + ".Text"),
                 kPrint};
  };
  // What went to Word alone: the window's reads and pauses are the native tests' to check.
  Lines sent;
  std::ranges::copy_if(log, std::back_inserter(sent), [](const std::string& line) {
    return line.starts_with("App.") || line.starts_with("Doc.");
  });
  EXPECT_EQ(sent, (kStart + opening("D:\\证书.docx") + walk + Lines{get(story + ".Text")} + finding("{{1}}") +
                   Lines{get(story + ".Text")} + finding("{{2}}") + turn("张三", "二等奖") + turn("李四", longText) +
                   kClosing));
  EXPECT_EQ(host.status, u"状态：完成任务");
  EXPECT_EQ(word.liveObjects(), 0);
}

// A photo's field: the cell emptied, the ready picture put in through its range's InlineShapes,
// embedded, its named arguments last first, sized to the cell's room (140 pt less 5 + 5 of
// margins, 24 pt less the 10.5 pt font's descent: 130 × 21 holds 300 × 400 pixels as 15 × 21),
// centred; then read back, the picture counted and measured.
TEST_F(WordTraffic, APhotoGoesIntoItsCellThroughItsRangesInlineShapes) {
  struct Ready : batch::PhotoMaker {
    batch::ReadyPhoto make(const std::u16string& field) override {
      return {.file = u"C:\\Temp\\ready\\" + field, .width = 300, .height = 400};
    }
  } photos;
  wintest::answerPreviewTable(word);
  host.edit2 = u"1";
  host.edit3 = u"1";
  host.edit4 = u"";
  host.memo = u"张三\t张三.jpg\n";
  batch::runBatchPrint(host, {.pause = std::chrono::milliseconds(0), .furtherFields = {{1, 2}}, .photoMaker = &photos});

  const std::string cell = "Doc.tables.Item.Cell";
  const Lines picture = {get("Doc.tables"),
                         "Doc.tables.Item METHOD [i4& 1] -> result",
                         "Doc.tables.Item.Cell METHOD [i4& 2, i4& 1] -> result",
                         get(cell + ".Range"),
                         put(cell + ".Range.Text", "str \"\""),
                         get(cell + ".Range.Duplicate"),
                         cell + ".Range.Duplicate.Collapse METHOD [i4 1]",
                         get(cell + ".Range.InlineShapes"),
                         cell + ".Range.InlineShapes.AddPicture METHOD [Range:=obj " + cell +
                             ".Range.Duplicate, SaveWithDocument:=bool -1, LinkToFile:=bool 0, "
                             "FileName:=str \"C:\\Temp\\ready\\张三.jpg\"] -> result",
                         put(cell + ".Range.InlineShapes.AddPicture.Width", "i4 15"),
                         put(cell + ".Range.InlineShapes.AddPicture.Height", "i4 21"),
                         get(cell + ".Range.ParagraphFormat"),
                         put(cell + ".Range.ParagraphFormat.Alignment", "i4 1"),
                         put(cell + ".Range.ParagraphFormat.LineSpacingRule", "i4 0"),
                         put(cell + ".Range.ParagraphFormat.SpaceBefore", "i4 0"),
                         put(cell + ".Range.ParagraphFormat.SpaceAfter", "i4 0"),
                         put(cell + ".VerticalAlignment", "i4 1"),
                         // read back: the name's cell, then the photo's text and picture
                         get(cell + ".Range"),
                         get(cell + ".Range.Text"),
                         get(cell + ".Range"),
                         get(cell + ".Range.Text"),
                         get(cell + ".Range"),
                         get(cell + ".Range.InlineShapes"),
                         get(cell + ".Range.InlineShapes.Count"),
                         cell + ".Range.InlineShapes.Item METHOD [i4 1] -> result",
                         get(cell + ".Range.InlineShapes.Item.Width"),
                         get(cell + ".Range.InlineShapes.Item.Height"),
                         kPrint};
  EXPECT_FALSE(std::ranges::search(log, picture).empty()) << testing::PrintToString(log);
  EXPECT_EQ(word.liveObjects(), 0);
}

