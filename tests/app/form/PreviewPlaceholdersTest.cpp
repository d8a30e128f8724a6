// The preview's dialog over a template with placeholders, against a view without a toolkit and the
// recording Word: the outlines shown, a click giving a placeholder a field, the check box saying
// that the list's first line names its columns, the clear button, and the window's run after them.

#include "app/form/PreviewDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/form/MainForm.h"
#include "tests/app/form/FakeFormView.h"
#include "tests/app/form/FakePreviewView.h"
#include "tests/support/FakeWordServer.h"
#include "tests/support/FakeWordTable.h"
#include "tests/support/Lines.h"

using automation::Variant;
using form::ControlId;
using testsupport::Lines;

namespace {

// The window, its Word and the dialog's view, logging into one list.
struct Window {
  Lines log;
  fake::FakeWordServer word{log};
  fake::FakeFormView view{log};
  form::MainForm logic{view, {.pause = std::chrono::milliseconds::zero()}};
  fake::FakePreviewView dialogView;
  // The main text as each copy went out.
  Lines printed;

  Window() {
    view.texts[ControlId::Edit1] = u"D:\\证书.docx";
    word.answer("Doc.PageSetup.PageWidth", Variant(595));
    word.answer("Doc.PageSetup.PageHeight", Variant(842));
    word.answer("Doc.ActiveWindow.Panes.Item.Pages.Item.EnhMetaFileBits", Variant::bytes({1, 2, 3}));
    word.answer("Doc.PrintOut", [this](const fake::Request&) {
      printed.push_back(base::toUtf8(word.storyText(1)));
      return Variant();
    });
    dialogView.showsChoice = true;
  }

  // No table: the name goes to its placeholders alone.
  void withoutATable(std::u16string mainText) {
    word.answer("Doc.Tables.Count", Variant(0));
    word.stories({{1, std::move(mainText)}});
    view.texts[ControlId::Edit2] = u"";
    view.texts[ControlId::Edit3] = u"";
  }

  void inPreview(std::function<void(form::PreviewDialog&)> act) {
    dialogView.shown.clear();
    view.inPreview = std::move(act);
    logic.clicked(ControlId::Button5);
  }

  Lines run() {
    printed.clear();
    logic.clicked(ControlId::Button4);
    return printed;
  }
};

struct PreviewPlaceholders : testing::Test, Window {};

}  // namespace

// Each occurrence on the page is outlined at its box with the field it receives; the choice names
// the placeholders a field goes to and offers the field after the last that one takes.
TEST_F(PreviewPlaceholders, OutlinesEveryPlaceholderWithItsFieldAndTheChoiceNamesThem) {
  withoutATable(u"兹授予{{1}}同志{{2}}称号，{{1}}\r");
  view.texts[ControlId::Memo1] = u"张三\t优秀学生\r\n李四\t三好学生";
  inPreview([&](form::PreviewDialog& dialog) { dialog.opened(dialogView); });
  EXPECT_EQ(dialogView.shown,
            (Lines{"choice [第 1 列：张三] 第 2 列：优秀学生",
                   "page 0 cells, current none, placeholder at 100,200 24x12 field 1, placeholder at 100,220 24x12 "
                   "field 1, placeholder at 100,240 48x12 field 2",
                   "note {{1}}（正文 2 处）填写了“张三”\n{{2}}（正文 1 处）填写了“优秀学生”",
                   "choice [第 1 列：张三（{{1}}）] 第 2 列：优秀学生（{{2}}） 第 3 列"}));
}

// A click on a placeholder gives it the field chosen, with Ctrl the field after the last that
// has one, before the cell it stands in; the next look and the run fill it with that field. A
// cell does not take a field whose cells before it are not given.
TEST_F(PreviewPlaceholders, AClickOnAPlaceholderGivesItTheFieldAndTheLookAndTheRunFillIt) {
  fake::answerFirstTable(word, {{1, 1, u"姓名\r\a", 1, {90, 100, 100, 30}},
                                {1, 2, u"\r\a", 1, {190, 100, 100, 30}},
                                {2, 1, u"\r\a", 1, {90, 190, 300, 80}}});  // the placeholders stand in it
  word.stories({{1, u"兹授予{{1}}同志{{2}}称号\r"}});
  view.texts[ControlId::Edit2] = u"1";
  view.texts[ControlId::Edit3] = u"2";
  view.texts[ControlId::Memo1] = u"张三\t一等奖\t优秀学生\t2026\r\n李四\t二等奖\t三好学生\t2027";
  inPreview([&](form::PreviewDialog& dialog) {
    dialog.opened(dialogView);
    dialog.fieldChosen(dialogView, 2);
    dialog.clickedAt(dialogView, 130, 225);        // {{2}}, 48 pt wide from 100 pt, 220 pt down
    dialog.clickedAt(dialogView, 110, 205, true);  // {{1}} with Ctrl: the field after the last, 4
    dialog.clickedAt(dialogView, 300, 250);        // the cell around them, for field 3
  });
  const std::string cellLine = "第 1 行第 2 列\n";
  EXPECT_EQ(
      dialogView.shown,
      (Lines{"choice [第 1 列：张三] 第 2 列：一等奖",
             "page 3 cells, current 第 1 行第 2 列, placeholder at 100,200 24x12 field 1, placeholder at "
             "100,220 36x12 field 2",
             "note " + cellLine + "{{1}}（正文 1 处）填写了“张三”\n{{2}}（正文 1 处）填写了“一等奖”",
             "choice [第 1 列：张三（{{1}}）] 第 2 列：一等奖（{{2}}） 第 3 列：优秀学生",
             "choice 第 1 列：张三（{{1}}） 第 2 列：一等奖（{{2}}） [第 3 列：优秀学生]",
             "choice 第 1 列：张三（{{1}}） 第 2 列：一等奖 [第 3 列：优秀学生（{{2}}）] 第 4 列：2026, clear enabled",
             "page 3 cells, current 第 1 行第 2 列, placeholder at 100,200 24x12 field 1, placeholder at "
             "100,220 48x12 field 3",
             "note " + cellLine + "{{1}}（正文 1 处）填写了“张三”\n{{2}}（正文 1 处）填写了“优秀学生”",
             "choice 第 1 列：张三 第 2 列：一等奖 [第 3 列：优秀学生（{{2}}）] 第 4 列：2026（{{1}}） 第 5 列, "
             "clear enabled",
             "page 3 cells, current 第 1 行第 2 列, placeholder at 100,200 48x12 field 4, placeholder at "
             "100,220 48x12 field 3",
             "note " + cellLine + "{{1}}（正文 1 处）填写了“2026”\n{{2}}（正文 1 处）填写了“优秀学生”",
             "note 第 2 列还没有单元格：请先为第 2 列选一个单元格\n" + cellLine +
                 "{{1}}（正文 1 处）填写了“2026”\n{{2}}（正文 1 处）填写了“优秀学生”"}));
  // The main window says what the run fills besides the boxes' cell.
  EXPECT_TRUE(view.visible[ControlId::Label12]);
  EXPECT_EQ(view.texts[ControlId::Label12], u"占位符：{{2}}→第 3 列、{{1}}→第 4 列");
  log.clear();
  EXPECT_EQ(run(), (Lines{"兹授予2026同志优秀学生称号\r", "兹授予2027同志三好学生称号\r"}));
  EXPECT_EQ(std::count(log.begin(), log.end(), "put Doc.tables.Item.Cell.Range.Text = str \"张三\""), 1);
  EXPECT_EQ(word.liveObjects(), 0);
}

// "第一行是列名": the list's first line names the columns and is no name, in the look and in the
// run, and the form keeps it from one opening of the dialog to the next.
TEST(PreviewPlaceholdersHeaderRow, ChangesTheLookAndTheRun) {
  struct Case {
    const char* what;
    std::function<void(Window&)> arrange;
    Lines withoutHeader;  // the look with the box cleared
    Lines withHeader;     // checked
    Lines looksWrote;     // the first opening's two looks
    Lines runWrote;       // the run with the box checked
    int printedWithout;   // and cleared
  };
  const std::string site = "put Doc.StoryRanges.Item.Duplicate.Duplicate.Text = str ";
  const std::string cell = "put Doc.tables.Item.Cell.Range.Text = str ";
  const Case cases[] = {
      {"placeholders named by the first line",
       [](Window& w) { w.withoutATable(u"{{姓名}}：{{奖项}}\r"); },
       // Outlined unfilled, to be given a field by a click, saying why the run would refuse them.
       {"page 0 cells, current none, placeholder at 100,200 72x12 field 0, placeholder at 100,220 72x12 field 0",
        "note 模板的正文中的占位符“{{姓名}}”没有对应的列：名单只有 2 列。请改正模板中的占位符，或在名单中加上这一列"
        "（有列名时请说明第一行是列名）"},
       {"page 0 cells, current none, placeholder at 100,200 24x12 field 1, placeholder at 100,220 36x12 field 2",
        "note {{姓名}}（正文 1 处）填写了“张三”\n{{奖项}}（正文 1 处）填写了“一等奖”"},
       {site + "\"张三\"", site + "\"一等奖\""},
       {site + "\"张三\"", site + "\"一等奖\"", site + "\"李四\"", site + "\"二等奖\""},
       0},  // refused: no column is named
      {"a table's cell",
       [](Window& w) {
         fake::answerFirstTable(w.word, {{1, 1, u"\r\a", 1, {90, 100, 100, 30}}});
         w.view.texts[ControlId::Edit2] = u"1";
         w.view.texts[ControlId::Edit3] = u"1";
       },
       {"page 1 cells, current 第 1 行第 1 列", "note 第 1 行第 1 列"},
       {"page 1 cells, current 第 1 行第 1 列", "note 第 1 行第 1 列"},
       {cell + "\"姓名\t奖项\"", cell + "\"张三\t一等奖\""},
       {cell + "\"张三\t一等奖\"", cell + "\"李四\t二等奖\""},
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Window w;
    c.arrange(w);
    const auto writes = [&] {
      Lines found;
      for (const std::string& line : w.log) {
        if (line.starts_with("put ") && line.find(".Text = str ") != std::string::npos) found.push_back(line);
      }
      return found;
    };
    w.view.texts[ControlId::Memo1] = u"姓名\t奖项\r\n张三\t一等奖\r\n李四\t二等奖";
    w.dialogView.showsChoice = false;
    w.dialogView.showsHeaderRow = true;
    w.inPreview([&](form::PreviewDialog& dialog) {
      dialog.opened(w.dialogView);
      dialog.headerRowChosen(w.dialogView, true);
    });
    EXPECT_EQ(w.dialogView.shown,
              Lines{"header row cleared"} + c.withoutHeader + Lines{"header row checked"} + c.withHeader);
    EXPECT_EQ(writes(), c.looksWrote);
    w.log.clear();
    EXPECT_EQ(w.run().size(), 2u);
    EXPECT_EQ(writes(), c.runWrote);
    // Opened again: still checked; cleared, the first line is a name again.
    w.inPreview([&](form::PreviewDialog& dialog) {
      dialog.opened(w.dialogView);
      dialog.headerRowChosen(w.dialogView, false);
    });
    EXPECT_EQ(w.dialogView.shown,
              Lines{"header row checked"} + c.withHeader + Lines{"header row cleared"} + c.withoutHeader);
    EXPECT_EQ(static_cast<int>(w.run().size()), c.printedWithout);
    EXPECT_EQ(w.word.liveObjects(), 0);
  }
}

// The check box clicked while Word is at work on a look is put back as it holds: the look under
// way has its settings, and the next one is the user's to ask for.
TEST_F(PreviewPlaceholders, HeaderRowCheckedDuringALookIsPutBack) {
  withoutATable(u"{{1}}\r");
  view.texts[ControlId::Memo1] = u"姓名\r\n张三";
  dialogView.showsChoice = false;
  dialogView.showsHeaderRow = true;
  inPreview([&](form::PreviewDialog& dialog) {
    bool clicked = false;
    word.answer("Doc.PageSetup.PageWidth", [&](const fake::Request&) {
      if (!std::exchange(clicked, true)) dialog.headerRowChosen(dialogView, true);
      return Variant(595);
    });
    dialog.opened(dialogView);
    EXPECT_TRUE(clicked);
  });
  EXPECT_EQ(dialogView.shown, (Lines{"header row cleared", "header row cleared",
                                     "page 0 cells, current none, placeholder at 100,200 24x12 field 1",
                                     "note {{1}}（正文 1 处）填写了“姓名”"}));
  EXPECT_EQ(run(), (Lines{"姓名\r", "张三\r"}));
}

// "清除其他列" takes back the further cells and the placeholders' fields given by hand: the look
// and the run go by the placeholders' names again. Given only a placeholder, the button is enabled.
TEST_F(PreviewPlaceholders, ClearTakesBackThePlaceholdersGivenByHand) {
  withoutATable(u"{{1}}得{{2}}\r");
  view.texts[ControlId::Memo1] = u"张三\t一等奖\t优秀";
  inPreview([&](form::PreviewDialog& dialog) {
    dialog.opened(dialogView);
    dialog.fieldChosen(dialogView, 2);
    dialog.clickedAt(dialogView, 105, 225);  // {{2}} gets field 3
  });
  EXPECT_EQ(dialogView.shown.at(5),
            "choice 第 1 列：张三（{{1}}） 第 2 列：一等奖 [第 3 列：优秀（{{2}}）] 第 4 列, clear enabled");
  EXPECT_EQ(run(), (Lines{"张三得优秀\r"}));
  EXPECT_TRUE(view.visible[ControlId::Label12]);
  inPreview([&](form::PreviewDialog& dialog) {
    dialog.opened(dialogView);
    dialog.clearFurtherClicked(dialogView);
  });
  EXPECT_FALSE(view.visible[ControlId::Label12]);
  EXPECT_EQ(dialogView.shown,
            (Lines{"choice [第 1 列：张三] 第 2 列：一等奖 第 3 列：优秀（{{2}}） 第 4 列, clear enabled",
                   "page 0 cells, current none, placeholder at 100,200 24x12 field 1, placeholder at 100,220 24x12 "
                   "field 3",
                   "note {{1}}（正文 1 处）填写了“张三”\n{{2}}（正文 1 处）填写了“优秀”",
                   "choice [第 1 列：张三（{{1}}）] 第 2 列：一等奖 第 3 列：优秀（{{2}}） 第 4 列, clear enabled",
                   // until the next look, the page's placeholders as it found them
                   "choice [第 1 列：张三（{{1}}）] 第 2 列：一等奖 第 3 列：优秀（{{2}}） 第 4 列",
                   "page 0 cells, current none, placeholder at 100,200 24x12 field 1, placeholder at 100,220 36x12 "
                   "field 2",
                   "note {{1}}（正文 1 处）填写了“张三”\n{{2}}（正文 1 处）填写了“一等奖”",
                   "choice [第 1 列：张三（{{1}}）] 第 2 列：一等奖（{{2}}） 第 3 列：优秀"}));
  EXPECT_EQ(run(), (Lines{"张三得一等奖\r"}));
}
