// The preview's dialog in the Qt window, against the recording Word: the page shows, a click on
// a cell's box puts its row and column into the boxes, and a click where a merged cell covers a
// row picks the merged cell.

#include "app/gui/PreviewWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "app/gui/Unit1.h"
#include "tests/app/gui/InPreview.h"
#include "tests/app/gui/WhitePage.h"
#include "tests/support/FakeWordServer.h"
#include "tests/support/FakeWordTable.h"

using automation::Variant;

using testsupport::answerWhitePage;

TEST(PreviewWindow, AClickOnACellPicksItAndOnACoveredPositionPicksTheMergedCell) {
  fake::FakeWordServer word;
  fake::answerFirstTable(word, {{1, 1, u"姓名\r\a", 1, {90, 100, 100, 30}},
                                {1, 2, u"\r\a", 1, {190, 100, 200, 60}},  // merged down over row 2
                                {2, 1, u"奖项\r\a", 1, {90, 130, 100, 30}}});
  answerWhitePage(word);

  TForm1 form;
  form.Edit1->setText(QStringLiteral("D:\\证书.docx"));
  form.Edit2->setText(QStringLiteral("1"));
  form.Edit3->setText(QStringLiteral("1"));
  form.show();
  QApplication::processEvents();

  QStringList notes;
  const bool shown = testsupport::actInPreview(form, [&](PreviewWindow& window) {
    notes << window.note()->text();
    const auto clickAt = [&](const batch::PageBox& box, double dx, double dy) {
      const QRectF rect = *window.page()->widgetRectOf(box);
      QTest::mouseClick(window.page(), Qt::LeftButton, {},
                        QPoint(int(rect.left() + rect.width() * dx), int(rect.top() + rect.height() * dy)));
      notes << window.note()->text();
    };
    clickAt({90, 130, 100, 30}, 0.5, 0.5);    // row 2's first cell
    clickAt({190, 100, 200, 60}, 0.5, 0.8);   // where the merged cell covers row 2
    clickAt({0, 0, 50, 50}, 0.5, 0.5);        // the margin: nothing
  });

  EXPECT_TRUE(shown) << "the dialog did not show a page";
  EXPECT_EQ(notes, (QStringList{"第 1 行第 1 列", "第 2 行第 1 列", "第 1 行第 2 列", "第 1 行第 2 列"}));
  EXPECT_EQ(form.Edit2->text(), QStringLiteral("1"));
  EXPECT_EQ(form.Edit3->text(), QStringLiteral("2"));
  EXPECT_EQ(word.liveObjects(), 0);
}

// Spreadsheet columns given their cells in the dialog: the choice, a click with Ctrl, the clear
// button; the main window's line, and the window's run filling every field's cell.
TEST(PreviewWindow, FurtherFieldsGetTheirCellsByTheChoiceAndCtrlClickAndTheRunFillsThem) {
  fake::FakeWordServer word;
  fake::answerFirstTable(word, {{1, 1, u"姓名\r\a", 1, {90, 100, 100, 30}},
                                {1, 2, u"\r\a", 1, {190, 100, 100, 30}},
                                {2, 2, u"\r\a", 1, {190, 130, 100, 30}},
                                {3, 2, u"\r\a", 1, {190, 160, 100, 30}}});
  answerWhitePage(word);

  TForm1 form;
  form.Edit1->setText(QStringLiteral("D:\\证书.docx"));
  form.Edit2->setText(QStringLiteral("1"));
  form.Edit3->setText(QStringLiteral("2"));
  form.Memo1->setPlainText(QStringLiteral("张三\t一等奖\t2026 年度\n李四\t二等奖"));
  form.show();
  QApplication::processEvents();

  QStringList seen;
  const bool shown = testsupport::actInPreview(form, [&](PreviewWindow& window) {
    const auto items = [&] {
      QStringList all;
      for (int i = 0; i < window.fieldChoice()->count(); ++i) all << window.fieldChoice()->itemText(i);
      return all.join('|');
    };
    seen << items();
    const auto clickAt = [&](const batch::PageBox& box, Qt::KeyboardModifiers modifiers) {
      const QRectF rect = *window.page()->widgetRectOf(box);
      QTest::mouseClick(window.page(), Qt::LeftButton, modifiers, rect.center().toPoint());
      seen << window.note()->text();
    };
    // The user moves the choice to the 2nd field with the keyboard, as with a mouse it tells the logic.
    window.fieldChoice()->setFocus();
    QTest::keyClick(window.fieldChoice(), Qt::Key_Down);
    clickAt({190, 130, 100, 30}, {});
    clickAt({190, 160, 100, 30}, Qt::ControlModifier);
    seen << items() + (window.clearFurther()->isEnabled() ? " clear enabled" : "");
  });

  ASSERT_TRUE(shown) << "the dialog did not show a page";
  EXPECT_EQ(seen, (QStringList{"第 1 列：张三|第 2 列：一等奖",
                               "第 1 列 → 第 1 行第 2 列：张三\n第 2 列 → 第 2 行第 2 列：一等奖",
                               "第 1 列 → 第 1 行第 2 列：张三\n第 2 列 → 第 2 行第 2 列：一等奖\n"
                               "第 3 列 → 第 3 行第 2 列：2026 年度",
                               "第 1 列：张三|第 2 列：一等奖|第 3 列：2026 年度|第 4 列 clear enabled"}));
  EXPECT_TRUE(form.Label12->isVisible());
  EXPECT_EQ(form.Label12->text(), QStringLiteral("另有 2 列：第 2 行第 2 列、第 3 行第 2 列"));

  word.log().clear();
  form.sleeper = [](std::chrono::milliseconds) {};  // the pauses between copies are not this test's
  form.findChild<QPushButton*>(QStringLiteral("Button4"))->click();
  std::vector<std::string> writes;
  for (const std::string& line : word.log()) {
    if (line.rfind("put Doc.tables.Item.Cell.Range.Text", 0) == 0 || line.rfind("call Doc.PrintOut", 0) == 0)
      writes.push_back(line);
  }
  EXPECT_EQ(writes, (std::vector<std::string>{"put Doc.tables.Item.Cell.Range.Text = str \"张三\"",
                                              "put Doc.tables.Item.Cell.Range.Text = str \"一等奖\"",
                                              "put Doc.tables.Item.Cell.Range.Text = str \"2026 年度\"",
                                              "call Doc.PrintOut(Background:=bool 0)",
                                              "put Doc.tables.Item.Cell.Range.Text = str \"李四\"",
                                              "put Doc.tables.Item.Cell.Range.Text = str \"二等奖\"",
                                              "put Doc.tables.Item.Cell.Range.Text = str \"\"",
                                              "call Doc.PrintOut(Background:=bool 0)"}));
  EXPECT_EQ(word.liveObjects(), 0);
}
