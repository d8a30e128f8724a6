// The preview's dialog against a view without a toolkit and the recording Word: what it shows,
// how a click picks a cell, and that nothing is printed.

#include "app/form/PreviewDialog.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/form/MainForm.h"
#include "tests/app/form/FakeFormView.h"
#include "tests/app/form/FakePreviewView.h"
#include "tests/support/FakeWordServer.h"
#include "tests/support/FakeWordTable.h"
#include "batch/TemplatePath.h"
#include "tests/support/Lines.h"

using automation::Variant;
using form::ControlId;
using testsupport::Lines;

namespace {

struct Preview : testing::Test {
  Lines log;
  fake::FakeWordServer word{log};
  fake::FakeFormView view{log};
  form::MainForm logic{view};
  fake::FakePreviewView dialogView;

  Preview() {
    view.texts[ControlId::Edit1] = u"D:\\证书.docx";
    view.texts[ControlId::Edit2] = u"1";
    view.texts[ControlId::Edit3] = u"2";
    view.texts[ControlId::Edit4] = u"获奖者：";
    view.texts[ControlId::Memo1] = u"张三\r\n李四";
    fake::answerFirstTable(word, {{1, 1, u"姓名\r\a", 1, {90, 100, 100, 30}},
                                  {1, 2, u"\r\a", 1, {190, 100, 200, 60}},  // merged down over row 2
                                  {2, 1, u"奖项\r\a", 1, {90, 130, 100, 30}}});
    word.answer("Doc.PageSetup.PageWidth", Variant(595));
    word.answer("Doc.PageSetup.PageHeight", Variant(842));
    word.answer("Doc.ActiveWindow.Panes.Item.Pages.Item.EnhMetaFileBits", Variant::bytes({1, 2, 3}));
  }

  Lines cellWrites() const {
    Lines found;
    for (const auto& line : log) {
      if (line.rfind("put Doc.tables.Item.Cell.Range.Text", 0) == 0 ||
          line.rfind("call Doc.tables.Item.Cell(", 0) == 0 || line == "get Doc.tables.Item.Cell.Range.Text" ||
          line.rfind("call Doc.PrintOut", 0) == 0) {
        found.push_back(line);
      }
    }
    return found;
  }
};

}  // namespace

TEST_F(Preview, SaysWhatACellHoldsWhereWordHoldsItOtherwiseThanWritten) {
  word.answer("Doc.tables.Item.Cell.Range.Text", [](const fake::Request& request) {
    return request.kind == "put" ? Variant() : Variant(u"获奖者：\r\a");
  });
  view.inPreview = [&](form::PreviewDialog& dialog) { dialog.opened(dialogView); };
  logic.clicked(ControlId::Button5);
  EXPECT_EQ(dialogView.shown,
            (Lines{"page 3 cells, current 第 1 行第 2 列",
                   "note 第 1 行第 2 列\n第 1 行第 2 列写入的是“获奖者：张三”，Word 中读出的却是“获奖者：”"}));
}

TEST_F(Preview, ShowsTheFilledFirstCopyAndAClickOnACellPicksItForTheBoxes) {
  view.inPreview = [&](form::PreviewDialog& dialog) {
    dialog.opened(dialogView);
    dialog.clickedAt(dialogView, 100, 140);  // row 2's first cell
    dialog.clickedAt(dialogView, 20, 20);    // outside the table: nothing
    dialog.clickedAt(dialogView, 200, 150);  // where the merged cell covers row 2: the merged cell
  };
  view.texts[ControlId::Label7] = u"状态：完成任务";
  logic.clicked(ControlId::Button5);
  EXPECT_EQ(dialogView.shown, (Lines{"page 3 cells, current 第 1 行第 2 列", "note 第 1 行第 2 列",
                                     "page 3 cells, current 第 2 行第 1 列", "note 第 2 行第 1 列",
                                     "page 3 cells, current 第 1 行第 2 列", "note 第 1 行第 2 列"}));
  EXPECT_EQ(view.texts[ControlId::Edit2], u"1");
  EXPECT_EQ(view.texts[ControlId::Edit3], u"2");
  // Each look writes the copy's cell and reads it back.
  Lines looks;
  for (const char* cell : {"(i4& 1, i4& 2)", "(i4& 2, i4& 1)", "(i4& 1, i4& 2)"}) {
    looks = looks + Lines{std::string("call Doc.tables.Item.Cell") + cell + " -> result",
                          "put Doc.tables.Item.Cell.Range.Text = str \"获奖者：张三\"",
                          "get Doc.tables.Item.Cell.Range.Text"};
  }
  EXPECT_EQ(cellWrites(), looks);
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.find("PrintOut") != std::string::npos; }), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "call Doc.Close(i4 0)"), 3);
  EXPECT_EQ(view.texts[ControlId::Label7], u"状态：完成任务");  // the run's status line as it was
  EXPECT_EQ(word.liveObjects(), 0);
}

TEST_F(Preview, SaysWhyThePageIsUnfilledOrMissing) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    Lines shown;
  };
  const Case cases[] = {
      {"a column that is no integer", [&] { view.texts[ControlId::Edit3] = u"x"; },
       {"page 3 cells, current none", "note ''x'' is not a valid integer value"}},
      {"a template that cannot be opened",
       [&] { word.failOn("call App.documents.open", fake::wordSays(u"文件不存在")); },
       {"note 无法打开模板文件“" + base::toUtf8(batch::templatePathForWord(u"D:\\证书.docx")) + "”：文件不存在"}},
  };
  for (const auto& c : cases) {
    dialogView.shown.clear();
    c.arrange();
    view.inPreview = [&](form::PreviewDialog& dialog) { dialog.opened(dialogView); };
    logic.clicked(ControlId::Button5);
    EXPECT_EQ(dialogView.shown, c.shown) << c.what;
    EXPECT_EQ(word.liveObjects(), 0) << c.what;
  }
}

TEST_F(Preview, IsNotOpenedDuringARun) {
  view.onSleep = [&](int sleep) {
    if (sleep == 1) logic.clicked(ControlId::Button5);
  };
  logic.clicked(ControlId::Button4);
  EXPECT_EQ(std::count(log.begin(), log.end(), "preview dialog"), 0);
}

// Columns pasted from a spreadsheet: the dialog gives further cells to them, by the choice and by
// a click with Ctrl, never two fields to one cell, and the window's run fills them.
TEST_F(Preview, GivesFurtherFieldsTheirCellsAndTheRunFillsThem) {
  fake::answerFirstTable(word, {{1, 1, u"姓名\r\a", 1, {90, 100, 100, 30}},
                                {1, 2, u"\r\a", 1, {190, 100, 100, 30}},
                                {2, 1, u"奖项\r\a", 1, {90, 130, 100, 30}},
                                {2, 2, u"\r\a", 1, {190, 130, 100, 30}},
                                {3, 1, u"年份\r\a", 1, {90, 160, 100, 30}},
                                {3, 2, u"\r\a", 1, {190, 160, 100, 30}}});
  view.texts[ControlId::Memo1] = u"\t无名\r\n张三\t一等奖\t2026 年度\r\n李四\t二等奖";
  dialogView.showsChoice = true;
  view.inPreview = [&](form::PreviewDialog& dialog) {
    dialog.opened(dialogView);
    dialog.fieldChosen(dialogView, 1);
    dialog.clickedAt(dialogView, 100, 140);        // field 2 into row 2's first cell
    dialog.clickedAt(dialogView, 200, 170, true);  // with Ctrl: the next field, 3
    dialog.clickedAt(dialogView, 200, 110);        // the name's cell: not taken from it
    dialog.clickedAt(dialogView, 200, 140);        // field 2 moves
  };
  logic.clicked(ControlId::Button5);
  EXPECT_EQ(dialogView.shown,
            (Lines{"choice [第 1 列：张三] 第 2 列：一等奖",
                   "page 6 cells, current 第 1 行第 2 列",
                   "note 第 1 行第 2 列",
                   "choice 第 1 列：张三 [第 2 列：一等奖]",
                   "choice 第 1 列：张三 [第 2 列：一等奖] 第 3 列：2026 年度, clear enabled",
                   "page 6 cells, current 第 1 行第 2 列, field 2 第 2 行第 1 列",
                   "note 第 1 列 → 第 1 行第 2 列：获奖者：张三\n第 2 列 → 第 2 行第 1 列：一等奖",
                   "choice 第 1 列：张三 [第 2 列：一等奖] 第 3 列：2026 年度 第 4 列, clear enabled",
                   "page 6 cells, current 第 1 行第 2 列, field 2 第 2 行第 1 列, field 3 第 3 行第 2 列",
                   "note 第 1 列 → 第 1 行第 2 列：获奖者：张三\n第 2 列 → 第 2 行第 1 列：一等奖\n"
                   "第 3 列 → 第 3 行第 2 列：2026 年度",
                   "note 第 1 行第 2 列已经填入第 1 列：请另选一个单元格\n第 1 列 → 第 1 行第 2 列：获奖者：张三\n"
                   "第 2 列 → 第 2 行第 1 列：一等奖\n第 3 列 → 第 3 行第 2 列：2026 年度",
                   "choice 第 1 列：张三 [第 2 列：一等奖] 第 3 列：2026 年度 第 4 列, clear enabled",
                   "page 6 cells, current 第 1 行第 2 列, field 2 第 2 行第 2 列, field 3 第 3 行第 2 列",
                   "note 第 1 列 → 第 1 行第 2 列：获奖者：张三\n第 2 列 → 第 2 行第 2 列：一等奖\n"
                   "第 3 列 → 第 3 行第 2 列：2026 年度"}));
  EXPECT_TRUE(view.visible[ControlId::Label12]);
  EXPECT_EQ(view.texts[ControlId::Label12], u"另有 2 列：第 2 行第 2 列、第 3 行第 2 列");

  // The run: every copy fills its fields' cells, a missing field empties its cell.
  log.clear();
  logic.clicked(ControlId::Button4);
  // Each copy's three cells read back, through the cells their writes reached, before it goes out.
  const Lines readBack = {"get Doc.tables.Item.Cell.Range.Text", "get Doc.tables.Item.Cell.Range.Text",
                          "get Doc.tables.Item.Cell.Range.Text", "call Doc.PrintOut(Background:=bool 0)"};
  EXPECT_EQ(
      cellWrites(),
      (Lines{"call Doc.tables.Item.Cell(i4& 2, i4& 2) -> result", "call Doc.tables.Item.Cell(i4& 3, i4& 2) -> result",
             "call Doc.tables.Item.Cell(i4& 1, i4& 2) -> result",
             "put Doc.tables.Item.Cell.Range.Text = str \"获奖者：张三\"",
             "call Doc.tables.Item.Cell(i4& 2, i4& 2) -> result",
             "put Doc.tables.Item.Cell.Range.Text = str \"一等奖\"",
             "call Doc.tables.Item.Cell(i4& 3, i4& 2) -> result",
             "put Doc.tables.Item.Cell.Range.Text = str \"2026 年度\""} +
       readBack +
       Lines{"call Doc.tables.Item.Cell(i4& 1, i4& 2) -> result",
             "put Doc.tables.Item.Cell.Range.Text = str \"获奖者：李四\"",
             "call Doc.tables.Item.Cell(i4& 2, i4& 2) -> result",
             "put Doc.tables.Item.Cell.Range.Text = str \"二等奖\"",
             "call Doc.tables.Item.Cell(i4& 3, i4& 2) -> result", "put Doc.tables.Item.Cell.Range.Text = str \"\""} +
       readBack));
  EXPECT_EQ(view.texts[ControlId::Label7], u"状态：完成任务");

  // Cleared: the whole line is the name again, tabs and all.
  view.inPreview = [&](form::PreviewDialog& dialog) {
    dialog.opened(dialogView);
    dialog.clearFurtherClicked(dialogView);
  };
  logic.clicked(ControlId::Button5);
  EXPECT_FALSE(view.visible[ControlId::Label12]);
  log.clear();
  logic.clicked(ControlId::Button4);
  EXPECT_EQ(std::count(log.begin(), log.end(), "put Doc.tables.Item.Cell.Range.Text = str \"获奖者：张三\t一等奖\t2026 年度\""), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "put Doc.tables.Item.Cell.Range.Text = str \"获奖者：\t无名\""), 0);
}
