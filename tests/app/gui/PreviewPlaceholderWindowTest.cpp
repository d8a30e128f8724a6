// The preview's dialog in the Qt window over a template with placeholders, against the recording
// Word: the check box "第一行是列名" in the row's free room and last in the tab order, a real click
// on a placeholder's outline, the outline as drawn, and the window's run after them.

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <map>
#include <string>
#include <vector>

#include "app/gui/PreviewWindow.h"
#include "app/gui/Unit1.h"
#include "tests/app/gui/InPreview.h"
#include "tests/app/gui/WhitePage.h"
#include "tests/support/FakeWordServer.h"
#include "tests/support/FakeWordTable.h"

using automation::Variant;

namespace {

// The window over a template whose first table is one cell, its main text the given one.
struct Window {
  fake::FakeWordServer word;
  TForm1 form;
  std::vector<std::u16string> printed;  // the main text as each copy went out

  Window(std::u16string mainText, const QString& names) {
    fake::answerFirstTable(word, {{1, 1, u"\r\a", 1, {90, 100, 100, 30}}});
    word.stories({{1, std::move(mainText)}});
    testsupport::answerWhitePage(word);
    word.answer("Doc.PrintOut", [this](const fake::Request&) {
      printed.push_back(word.storyText(1));
      return Variant();
    });
    form.Edit1->setText(QStringLiteral("D:\\证书.docx"));
    form.Edit2->setText(QStringLiteral("1"));
    form.Edit3->setText(QStringLiteral("1"));
    form.Memo1->setPlainText(names);
    form.sleeper = [](std::chrono::milliseconds) {};  // the pauses between copies are not these tests'
    form.show();
    QApplication::processEvents();
  }

  std::vector<std::u16string> run() {
    printed.clear();
    form.findChild<QPushButton*>(QStringLiteral("Button4"))->click();
    return printed;
  }
};

// The widgets that take the focus by Tab, in the dialog's chain from the choice on.
std::vector<QWidget*> tabOrderFrom(QWidget* first) {
  std::vector<QWidget*> order;
  QWidget* w = first;
  do {
    if (w->focusPolicy() & Qt::TabFocus) order.push_back(w);
    w = w->nextInFocusChain();
  } while (w && w != first);
  return order;
}

const QRgb kOutline = qRgb(150, 0, 200);

}  // namespace

TEST(PreviewPlaceholderWindow, HeaderRowCheckBoxTakesTheRowsFreeRoomComesLastByTabAndChangesTheLookAndTheRun) {
  Window w(u"{{姓名}}：{{奖项}}\r", QStringLiteral("姓名\t奖项\n张三\t一等奖\n李四\t二等奖"));
  QStringList notes;
  const bool shown = testsupport::actInPreview(w.form, [&](PreviewWindow& window) {
    QCheckBox* box = window.headerRow();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("第一行是列名"));
    EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(box->isVisible());
    // The others stand where they stood without it, and it beside them in the same row.
    // Laid out for what the look showed last, whether or not its layout request came round yet.
    window.layout()->activate();
    std::map<QWidget*, QRect> withIt;
    const std::vector<QWidget*> others = {window.page(), window.fieldChoice(), window.clearFurther(), window.note()};
    for (QWidget* other : others) withIt[other] = other->geometry();
    box->hide();
    window.layout()->activate();
    for (QWidget* other : others) EXPECT_EQ(other->geometry(), withIt[other]) << other->metaObject()->className();
    box->show();
    window.layout()->activate();
    const QRect place = box->geometry(), clear = window.clearFurther()->geometry();
    EXPECT_GE(place.left(), clear.right());
    EXPECT_LE(place.right(), window.width());
    EXPECT_LT(place.top(), clear.bottom());
    EXPECT_GT(place.bottom(), clear.top());
    EXPECT_GE(place.width(), box->sizeHint().width());
    // Last by Tab, after the choice and the button.
    EXPECT_EQ(tabOrderFrom(window.fieldChoice()),
              (std::vector<QWidget*>{window.fieldChoice(), window.clearFurther(), box}));
    window.fieldChoice()->setFocus();
    QTest::keyClick(window.fieldChoice(), Qt::Key_Tab);  // the button is disabled: the box next
    EXPECT_EQ(window.focusWidget(), box);

    notes << window.note()->text();
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    EXPECT_TRUE(box->isChecked());
    notes << window.note()->text();
  });
  ASSERT_TRUE(shown) << "the dialog did not show a page";
  ASSERT_EQ(notes.size(), 2);
  EXPECT_TRUE(notes[0].contains(QStringLiteral("没有对应的列"))) << notes[0].toStdString();
  EXPECT_EQ(notes[1],
            QStringLiteral("第 1 行第 1 列\n{{姓名}}（正文 1 处）填写了“张三”\n{{奖项}}（正文 1 处）填写了“一等奖”"));
  EXPECT_EQ(w.run(), (std::vector<std::u16string>{u"张三：一等奖\r", u"李四：二等奖\r"}));
  EXPECT_EQ(w.word.liveObjects(), 0);
}

TEST(PreviewPlaceholderWindow, AClickOnAPlaceholdersOutlineGivesItTheFieldChosenAndTheRunFillsIt) {
  Window w(u"兹授予{{1}}同志{{2}}称号\r", QStringLiteral("张三\t一等奖\t优秀\n李四\t二等奖\t先进"));
  QStringList notes;
  const bool shown = testsupport::actInPreview(w.form, [&](PreviewWindow& window) {
    const auto& page = *window.page()->shown();
    ASSERT_EQ(page.placeholderBoxes.size(), 2u);
    ASSERT_EQ(page.placeholderBoxes[1].use.text, u"{{2}}");
    const QRectF outline = *window.page()->widgetRectOf(page.placeholderBoxes[1].box);
    // The third field, by the keyboard, then a click on the outline's edge, outside the text.
    window.fieldChoice()->setFocus();
    QTest::keyClick(window.fieldChoice(), Qt::Key_Down);
    QTest::keyClick(window.fieldChoice(), Qt::Key_Down);
    EXPECT_EQ(window.fieldChoice()->currentIndex(), 2);
    QTest::mouseClick(window.page(), Qt::LeftButton, {}, QPoint(int(outline.center().x()), int(outline.top()) + 1));
    notes << window.note()->text();
    EXPECT_EQ(window.fieldChoice()->itemText(2), QStringLiteral("第 3 列：优秀（{{2}}）"));
    EXPECT_TRUE(window.clearFurther()->isEnabled());
  });
  ASSERT_TRUE(shown) << "the dialog did not show a page";
  EXPECT_EQ(notes, (QStringList{"第 1 行第 1 列\n{{1}}（正文 1 处）填写了“张三”\n{{2}}（正文 1 处）填写了“优秀”"}));
  EXPECT_EQ(w.run(), (std::vector<std::u16string>{u"兹授予张三同志优秀称号\r", u"兹授予李四同志先进称号\r"}));
  EXPECT_EQ(w.word.liveObjects(), 0);
}

TEST(PreviewPlaceholderWindow, EachPlaceholderIsDrawnInADashedOutlineWithItsFieldsNumberOverIt) {
  Window w(u"兹授予{{1}}同志{{2}}称号\r", QStringLiteral("张三\t优秀学生"));
  const bool shown = testsupport::actInPreview(w.form, [&](PreviewWindow& window) {
    const QImage drawn = window.page()->grab().toImage();
    const auto& page = *window.page()->shown();
    ASSERT_EQ(page.placeholderBoxes.size(), 2u);
    for (const auto& placed : page.placeholderBoxes) {
      SCOPED_TRACE(QString::fromStdU16String(placed.use.text).toStdString());
      const QRect text = window.page()->widgetRectOf(placed.box)->toRect();
      // The outline's top edge, a little outside the text, left of the number: outline and gaps
      // by turns along one row.
      bool dashed = false;
      for (int y = text.top() - 4; y < text.top(); ++y) {
        int outline = 0, gaps = 0;
        for (int x = text.left(); x < text.center().x(); ++x) {
          if (drawn.pixel(x, y) == kOutline) ++outline;
          if (drawn.pixel(x, y) == qRgb(255, 255, 255)) ++gaps;
        }
        dashed = dashed || (outline > 1 && gaps > 1);
      }
      EXPECT_TRUE(dashed);
      // and its left edge, outside the text too
      bool left = false;
      for (int x = text.left() - 4; x < text.left(); ++x) {
        for (int y = text.top(); y <= text.bottom(); ++y) left = left || drawn.pixel(x, y) == kOutline;
      }
      EXPECT_TRUE(left);
      // The text itself stays as Word drew it.
      EXPECT_EQ(drawn.pixel(text.center()), qRgb(255, 255, 255));
      // The field's number in white on the outline's colour, over its right end.
      bool badge = false, number = false;
      for (int y = text.top() - 20; y < text.top() - 3; ++y) {
        for (int x = text.right() - 12; x <= text.right(); ++x) {
          badge = badge || drawn.pixel(x, y) == kOutline;
          number = number || drawn.pixel(x, y) == qRgb(255, 255, 255);
        }
      }
      EXPECT_TRUE(badge);
      EXPECT_TRUE(number);
    }
    // The cell's frame as before, in its own colour.
    const QRect cell = window.page()->widgetRectOf({90, 100, 100, 30})->toRect();
    EXPECT_NE(drawn.pixel(cell.left(), cell.center().y()), kOutline);
  });
  ASSERT_TRUE(shown) << "the dialog did not show a page";
}
