// The preview's dialog against a view without a toolkit and the recording Word: what it shows,
// how a click picks a cell, and that nothing is printed.

#include "app/form/PreviewDialog.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/form/MainForm.h"
#include "tests/app/form/FakeFormView.h"
#include "tests/support/FakeWordServer.h"
#include "tests/support/FakeWordTable.h"
#include "batch/TemplatePath.h"
#include "tests/support/Lines.h"

using automation::Variant;
using form::ControlId;
using testsupport::Lines;

namespace {

// What the dialog was told, in order.
struct FakePreviewView : form::PreviewView {
  Lines shown;
  std::optional<batch::PagePreview> page;
  void showPage(const batch::PagePreview& p, const std::optional<batch::ListedCell>& current) override {
    page = p;
    shown.push_back("page " + std::to_string(p.cells.size()) + " cells, current " +
                    (current ? base::toUtf8(form::cellName(current->row, current->column)) : "none"));
  }
  void showNote(const std::u16string& text) override { shown.push_back("note " + base::toUtf8(text)); }
};

struct Preview : testing::Test {
  Lines log;
  fake::FakeWordServer word{log};
  fake::FakeFormView view{log};
  form::MainForm logic{view};
  FakePreviewView dialogView;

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
      if (line.rfind("put Doc.tables.Item.Cell.Range.Text", 0) == 0 || line.rfind("call Doc.tables.Item.Cell(", 0) == 0) {
        found.push_back(line);
      }
    }
    return found;
  }
};

}  // namespace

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
  EXPECT_EQ(cellWrites(), (Lines{"call Doc.tables.Item.Cell(i4& 1, i4& 2) -> result",
                                 "put Doc.tables.Item.Cell.Range.Text = str \"获奖者：张三\"",
                                 "call Doc.tables.Item.Cell(i4& 2, i4& 1) -> result",
                                 "put Doc.tables.Item.Cell.Range.Text = str \"获奖者：张三\"",
                                 "call Doc.tables.Item.Cell(i4& 1, i4& 2) -> result",
                                 "put Doc.tables.Item.Cell.Range.Text = str \"获奖者：张三\""}));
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
