// The preview's dialog in the Qt window, against the recording Word: the page shows, a click on
// a cell's box puts its row and column into the boxes, and a click where a merged cell covers a
// row picks the merged cell.

#include "app/gui/PreviewWindow.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/gui/Unit1.h"
#include "tests/support/FakeWordServer.h"
#include "tests/support/FakeWordTable.h"

using automation::Variant;

namespace {

// A white page of A4's size in points, as a PNG.
std::vector<std::uint8_t> whitePage() {
  QImage image(595, 842, QImage::Format_RGB32);
  image.fill(Qt::white);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return {bytes.begin(), bytes.end()};
}

}  // namespace

TEST(PreviewWindow, AClickOnACellPicksItAndOnACoveredPositionPicksTheMergedCell) {
  fake::FakeWordServer word;
  fake::answerFirstTable(word, {{1, 1, u"姓名\r\a", 1, {90, 100, 100, 30}},
                                {1, 2, u"\r\a", 1, {190, 100, 200, 60}},  // merged down over row 2
                                {2, 1, u"奖项\r\a", 1, {90, 130, 100, 30}}});
  word.answer("Doc.PageSetup.PageWidth", Variant(595));
  word.answer("Doc.PageSetup.PageHeight", Variant(842));
  word.answer("Doc.ActiveWindow.Panes.Item.Pages.Item.EnhMetaFileBits", Variant::bytes(whitePage()));

  TForm1 form;
  form.Edit1->setText(QStringLiteral("D:\\证书.docx"));
  form.Edit2->setText(QStringLiteral("1"));
  form.Edit3->setText(QStringLiteral("1"));
  form.show();
  QApplication::processEvents();

  QStringList notes;
  bool done = false;
  QElapsedTimer waited;
  waited.start();
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* window = qobject_cast<PreviewWindow*>(QApplication::activeModalWidget());
    if (waited.elapsed() > 30'000) {  // a bound, not a pause: the dialog never came or never filled
      if (window) window->reject();
      timer.stop();
      return;
    }
    if (!window || done || !window->note()->text().startsWith(QStringLiteral("第"))) return;
    done = true;
    notes << window->note()->text();
    const auto clickAt = [&](const batch::PageBox& box, double dx, double dy) {
      const QRectF rect = *window->page()->widgetRectOf(box);
      QTest::mouseClick(window->page(), Qt::LeftButton, {},
                        QPoint(int(rect.left() + rect.width() * dx), int(rect.top() + rect.height() * dy)));
      notes << window->note()->text();
    };
    clickAt({90, 130, 100, 30}, 0.5, 0.5);    // row 2's first cell
    clickAt({190, 100, 200, 60}, 0.5, 0.8);   // where the merged cell covers row 2
    clickAt({0, 0, 50, 50}, 0.5, 0.5);        // the margin: nothing
    window->reject();
  });
  timer.start(20);
  form.findChild<QPushButton*>(QStringLiteral("Button5"))->click();

  EXPECT_TRUE(done) << "the dialog did not show a filled page";
  EXPECT_EQ(notes, (QStringList{"第 1 行第 1 列", "第 2 行第 1 列", "第 1 行第 2 列", "第 1 行第 2 列"}));
  EXPECT_EQ(form.Edit2->text(), QStringLiteral("1"));
  EXPECT_EQ(form.Edit3->text(), QStringLiteral("2"));
  EXPECT_EQ(word.liveObjects(), 0);
}
