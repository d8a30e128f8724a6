// The main window: its layout, handlers, and the print run through it against the recording fake,
// to the printer and to PDF files.

#include "app/gui/Unit1.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include "app/gui/ErrorBox.h"
#include "app/gui/ShellOpen.h"
#include "app/gui/skin/SkinData.h"
#include "tests/support/FakeWordServer.h"

using namespace std::chrono_literals;

namespace {

class AnsweringDialog : public OpenFileDialog {
 public:
  explicit AnsweringDialog(std::optional<QString> answer) : answer_(std::move(answer)) {}
  std::optional<QString> execute(QWidget*) override { return answer_; }

 private:
  std::optional<QString> answer_;
};

// Answers as the user would, and keeps what the window asked with.
struct AnsweringFolderDialog : FolderDialog {
  std::optional<QString> answer;
  QWidget* owner = nullptr;
  QString title, start;
  int opened = 0;
  std::optional<QString> execute(QWidget* by, const QString& asked, const QString& at) override {
    ++opened, owner = by, title = asked, start = at;
    return answer;
  }
};

int count(const std::vector<std::string>& log, const std::string& line) {
  return static_cast<int>(std::count(log.begin(), log.end(), line));
}

// A window filled in for a run, pausing without sleeping; onSleep runs inside each pause round.
struct Window : testing::Test {
  fake::FakeWordServer word;
  TForm1 form;
  int sleeps = 0;
  std::function<void(int)> onSleep;

  Window() {
    form.sleeper = [this](std::chrono::milliseconds) {
      ++sleeps;
      if (onSleep) onSleep(sleeps);
    };
    form.Edit1->setText(QStringLiteral("D:\\证书.docx"));
    form.Edit2->setText(QStringLiteral("2"));
    form.Edit3->setText(QStringLiteral("3"));
    form.Memo1->setPlainText(QStringLiteral("张三\n李四"));
    form.show();
    QApplication::processEvents();
  }
};

// Answers the next error box, recording its caption and text.
struct ErrorBoxWatch {
  QString caption, text;
  bool seen = false;
  QTimer timer;
  ErrorBoxWatch() {
    QObject::connect(&timer, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        seen = true;
        caption = box->windowTitle();
        text = box->text();
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        box->button(QMessageBox::Ok)->click();
      }
    });
    timer.start(20);
  }
};

}  // namespace

TEST(MainWindowLayout, ControlsStandWhereTheDesignPutsThem) {
  TForm1 form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("岚舟word表格智能批量打印"));
  EXPECT_EQ(form.clientArea()->size(), QSize(384, 583));
  struct Case {
    QWidget* control;
    QRect geometry;
    QString caption;
  };
  const Case boxes[] = {
      {form.Edit1, {70, 172, 219, 21}, ""},           {form.Button1, {295, 171, 74, 23}, "选择文件"},
      {form.Edit2, {106, 213, 65, 21}, ""},           {form.Edit3, {210, 213, 65, 21}, ""},
      {form.Edit4, {106, 245, 169, 21}, ""},          {form.Memo1, {32, 315, 217, 222}, ""},
      {form.Button2, {264, 331, 89, 41}, "粘贴名单"}, {form.Button3, {264, 402, 89, 41}, "清除名单"},
      {form.Button4, {264, 475, 89, 41}, "开始打印"}, {form.Image1, {0, 0, 384, 121}, ""},
      {form.ComboBox1, {264, 288, 89, 21}, ""},       {form.Button6, {264, 522, 89, 23}, "选择文件夹"},
      {form.Button7, {281, 244, 88, 23}, "选择照片文件夹"},
  };
  for (const auto& c : boxes) {
    EXPECT_EQ(c.control->geometry(), c.geometry) << c.caption.toStdString();
    EXPECT_EQ(c.control->parentWidget(), form.clientArea());
    if (auto* button = qobject_cast<QPushButton*>(c.control)) {
      EXPECT_EQ(button->text(), c.caption);
      EXPECT_FALSE(button->isDefault() || button->autoDefault());
      // the whole caption shows, with a little room either side
      EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 6, button->width()) << c.caption.toStdString();
    }
  }
  const Case labels[] = {
      {form.Label1, {16, 175, 0, 0}, "模板位置"},
      {form.Label2, {16, 216, 0, 0}, "姓名所在单元格"},
      {form.Label3, {177, 216, 0, 0}, "行"},
      {form.Label4, {281, 216, 0, 0}, "列"},
      {form.Label5, {16, 248, 0, 0}, "单元格前面内容"},
      {form.Label6, {81, 288, 0, 0}, "需要打印的姓名名单"},
      {form.Label7, {32, 552, 0, 0}, "状态："},
      {form.Label8, {16, 136, 0, 0}, "下载更多免费软件"},
      {form.Label9, {200, 136, 0, 0}, "联系作者定做软件"},
      {form.Label10, {32, 568, 0, 0}, "保存到："},
      {form.Label11, {300, 566, 0, 0}, "打开文件夹"},
      {form.Label12, {106, 271, 0, 0}, "另有 1 列："},
  };
  for (const auto& c : labels) {
    auto* label = static_cast<QLabel*>(c.control);
    EXPECT_EQ(label->pos(), c.geometry.topLeft()) << c.caption.toStdString();
    EXPECT_EQ(label->text(), c.caption);
    EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
    // sized to the whole caption in the label's own font
    EXPECT_GE(label->width(), QFontMetrics(label->font()).horizontalAdvance(label->text())) << c.caption.toStdString();
  }
  EXPECT_EQ(form.font().family(), QStringLiteral("Tahoma"));
  EXPECT_EQ(form.font().pixelSize(), 11);
  // the printer is chosen: the PDF folder and its link wait
  EXPECT_EQ(form.ComboBox1->currentIndex(), 0);
  EXPECT_EQ(form.ComboBox1->count(), 2);
  EXPECT_EQ(form.ComboBox1->itemText(0), QStringLiteral("打印机"));
  EXPECT_EQ(form.ComboBox1->itemText(1), QStringLiteral("PDF 文件"));
  EXPECT_FALSE(form.ComboBox1->isEditable());
  EXPECT_TRUE(form.Label10->isHidden() && form.Label11->isHidden());
  EXPECT_TRUE(form.Label12->isHidden());  // until the preview gives further fields cells
  for (QLabel* link :
       {static_cast<QLabel*>(form.Label8), static_cast<QLabel*>(form.Label9), static_cast<QLabel*>(form.Label11)}) {
    EXPECT_EQ(link->font().family(), QStringLiteral("新宋体"));
    EXPECT_EQ(link->font().pixelSize(), 15);
    EXPECT_TRUE(link->font().underline());
    // drawn in blue, whatever the skin's style sheet says about labels
    const QImage drawn = link->grab().toImage();
    bool blue = false;
    for (int y = 0; y < drawn.height() && !blue; ++y) {
      for (int x = 0; x < drawn.width() && !blue; ++x) {
        const QColor c = drawn.pixelColor(x, y);
        blue = c.blue() > 200 && c.red() < 80 && c.green() < 80;
      }
    }
    EXPECT_TRUE(blue) << link->text().toStdString();
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
  }
  EXPECT_TRUE(form.Edit1->text().isEmpty() && form.Memo1->toPlainText().isEmpty());
  EXPECT_EQ(form.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(form.Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST(MainWindowLayout, TabOrderStartFocusAndTheMemo) {
  TForm1 form;
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(form.focusWidget(), form.Edit1);

  const QWidget* preview = form.findChild<QPushButton*>(QStringLiteral("Button5"));
  ASSERT_NE(preview, nullptr);
  const QWidget* expected[] = {form.Edit1,     form.Button1, form.Edit2,   form.Edit3,   form.Edit4,
                               form.Memo1,     form.Button2, form.Button3, form.Button4, preview,
                               form.ComboBox1, form.Button6, form.Button7, form.Edit1};
  QWidget* current = form.Edit1;
  for (std::size_t i = 1; i < std::size(expected); ++i) {
    do current = current->nextInFocusChain();
    while (current->focusPolicy() == Qt::NoFocus || !current->isVisibleTo(&form) || !form.isAncestorOf(current) ||
           current->focusProxy());
    EXPECT_EQ(current, expected[i]) << "step " << i;
  }
  EXPECT_TRUE(form.Memo1->tabChangesFocus());
}

TEST_F(Window, KeysInTheMemoAndTheBoxes) {
  form.Memo1->clear();
  form.Memo1->setFocus();
  QTest::keyClicks(form.Memo1, QStringLiteral("a"));
  QTest::keyClick(form.Memo1, Qt::Key_Return);
  QTest::keyClicks(form.Memo1, QStringLiteral("b"));
  EXPECT_EQ(form.Memo1->toPlainText(), QStringLiteral("a\nb"));
  QTest::keyClick(form.Memo1, Qt::Key_Tab);
  EXPECT_EQ(form.Memo1->toPlainText(), QStringLiteral("a\nb"));  // no tab inserted
  EXPECT_EQ(QApplication::focusWidget(), form.Button2);

  for (QLineEdit* box : {form.Edit1, form.Edit2, form.Edit3, form.Edit4}) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Escape);
  }
  EXPECT_EQ(word.creations(), 0);  // no default button: nothing started
  EXPECT_TRUE(form.isVisible());
}

TEST(MainWindowLayout, BannerFollowsTheWidthAndNothingElseMoves) {
  TForm1 form;
  form.show();
  const QRect button = form.Button4->geometry();
  form.resize(form.width() + 100, form.height());
  QApplication::processEvents();
  EXPECT_EQ(form.Image1->width(), form.clientArea()->width());
  EXPECT_EQ(form.Image1->width(), 484);
  EXPECT_EQ(form.Button4->geometry(), button);
  form.resize(200, 300);
  QApplication::processEvents();
  EXPECT_EQ(form.Button4->geometry(), button);  // clipped, not moved
}

TEST(MainWindowHandlers, FileDialogChosenAndCancelled) {
  TForm1 form;
  form.Edit1->setText(QStringLiteral("旧.docx"));
  form.OpenDialog1 = std::make_unique<AnsweringDialog>(std::nullopt);
  form.Button1->click();
  EXPECT_EQ(form.Edit1->text(), QStringLiteral("旧.docx"));
  form.OpenDialog1 = std::make_unique<AnsweringDialog>(QStringLiteral("/home/用户/模板/证书.docx"));
  form.Button1->click();
  EXPECT_EQ(form.Edit1->text(), QStringLiteral("/home/用户/模板/证书.docx"));
  EXPECT_EQ(SystemOpenFileDialog::kFilter, QStringLiteral("word文档 (*.doc *.docx)"));
}

TEST(MainWindowHandlers, PasteReplacesTheListAndClearEmptiesIt) {
  TForm1 form;
  form.Memo1->setPlainText(QStringLiteral("旧名单\n王五"));
  QApplication::clipboard()->setText(QStringLiteral("张三\n李四"));
  form.Button2->click();
  EXPECT_EQ(form.Memo1->toPlainText(), QStringLiteral("张三\n李四"));

  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::red);
  QApplication::clipboard()->setImage(picture);
  form.Button2->click();
  EXPECT_EQ(form.Memo1->toPlainText(), QString());

  form.Memo1->setPlainText(QStringLiteral("张三"));
  form.Button3->click();
  EXPECT_EQ(form.Memo1->toPlainText(), QString());
  form.Button3->click();
  EXPECT_EQ(form.Memo1->toPlainText(), QString());
}

TEST(MainWindowHandlers, LinksGoToTheBuiltInAddresses) {
  TForm1 form;
  std::vector<std::pair<QString, QString>> opened;
  form.shellOpen = [&](const QString& target, const QString& parameters) {
    opened.emplace_back(target, parameters);
    return false;  // refused: nothing to show
  };
  form.Label8Click();
  form.Label9Click();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], std::make_pair(TForm1::kSiteAddress, QString()));
  EXPECT_EQ(opened[1], std::make_pair(TForm1::kContactAddress, QString()));
  const QUrl contact(TForm1::kContactAddress);
  EXPECT_EQ(contact.path(), QStringLiteral("/msgrd"));
  QStringList keys;
  for (const auto& [key, value] : QUrlQuery(contact).queryItems()) keys << key;
  EXPECT_EQ(keys, (QStringList{"v", "uin", "site", "menu"}));
  EXPECT_EQ(QUrlQuery(contact).queryItemValue("v"), "3");
  EXPECT_EQ(QUrlQuery(contact).queryItemValue("menu"), "yes");
}

TEST(ShellOpen, EmptyTargetIsRefused) { EXPECT_FALSE(ShellOpen(QString(), QString())); }

TEST_F(Window, RunPrintsEveryNameWithItsPauseAndFinishes) {
  QStringList statuses;
  onSleep = [&](int sleep) {
    if (sleep % 50 == 1) statuses << form.Label7->text();
  };
  form.Button4->click();
  EXPECT_EQ(statuses, (QStringList{"状态：正在打印张三", "状态：正在打印李四"}));
  EXPECT_EQ(form.Label7->text(), QStringLiteral("状态：完成任务"));
  EXPECT_EQ(count(word.log(), "call Doc.PrintOut(Background:=bool 0)"), 2);
  EXPECT_EQ(sleeps, 100);
  EXPECT_EQ(word.log().back(), "call App.quit(i4 0)");
  EXPECT_FALSE(form.isPrinting());
}

TEST_F(Window, EditsDuringAPauseTakeEffectFromTheNextName) {
  onSleep = [&](int sleep) {
    if (sleep == 10) form.Edit2->setText(QStringLiteral("5"));
  };
  form.Button4->click();
  EXPECT_EQ(count(word.log(), "call Doc.tables.Item.Cell(i4& 2, i4& 3) -> result"), 1);
  EXPECT_EQ(count(word.log(), "call Doc.tables.Item.Cell(i4& 5, i4& 3) -> result"), 1);
}

TEST_F(Window, ClearingTheListDuringAPauseEndsTheRun) {
  form.Memo1->setPlainText(QStringLiteral("张三\n李四\n王五"));
  onSleep = [&](int sleep) {
    if (sleep == 3) form.Button3->click();
  };
  form.Button4->click();
  EXPECT_EQ(count(word.log(), "call Doc.PrintOut(Background:=bool 0)"), 1);
  EXPECT_EQ(form.Label7->text(), QStringLiteral("状态：完成任务"));
}

TEST_F(Window, SecondClickDuringARunIsIgnored) {
  onSleep = [&](int sleep) {
    if (sleep == 5) form.Button4->click();
  };
  form.Button4->click();
  EXPECT_EQ(word.creations(), 1);
  EXPECT_EQ(count(word.log(), "call Doc.PrintOut(Background:=bool 0)"), 2);
  // and once the run is over a click starts a new one
  onSleep = nullptr;
  form.Button4->click();
  EXPECT_EQ(word.creations(), 2);
}

TEST_F(Window, ClosingDuringARunStopsItShutsWordDownAndCloses) {
  form.Memo1->setPlainText(QStringLiteral("张三\n李四\n王五"));
  onSleep = [&](int sleep) {
    if (sleep == 7) form.close();
  };
  form.Button4->click();
  EXPECT_EQ(count(word.log(), "call Doc.PrintOut(Background:=bool 0)"), 1);
  EXPECT_EQ(word.log().back(), "call App.quit(i4 0)");
  EXPECT_LT(sleeps, 50);  // the rest of the pause is skipped
  EXPECT_EQ(form.Label7->text(), QStringLiteral("状态：已停止，打印了 1 份；从第 2 个姓名继续"));
  EXPECT_FALSE(form.isVisible());
}

TEST_F(Window, LinesOfOnlyWideOrNoBreakSpacesAreSkipped) {
  form.Memo1->setPlainText(QStringLiteral("\u3000\u3000\n张三\n\u00A0 \u00A0\n"));
  form.Button4->click();
  EXPECT_EQ(count(word.log(), "call Doc.PrintOut(Background:=bool 0)"), 1);
  EXPECT_EQ(count(word.log(), "put Doc.tables.Item.Cell.Range.Text = str \"张三\""), 1);
  EXPECT_EQ(sleeps, 50);
  EXPECT_EQ(form.Label7->text(), QStringLiteral("状态：完成任务"));
}

TEST_F(Window, StatusShowsANameWithAnAmpersandAsItIs) {
  form.Memo1->setPlainText(QStringLiteral("A&B"));
  onSleep = [&](int sleep) {
    if (sleep != 1) return;
    EXPECT_EQ(form.Label7->text(), QStringLiteral("状态：正在打印A&B"));
    const QFontMetrics metrics(form.Label7->font());
    // drawn with its "&": as wide as the whole text, not as the text without it
    EXPECT_GE(form.Label7->sizeHint().width(), metrics.horizontalAdvance(QStringLiteral("状态：正在打印A&B")));
    EXPECT_EQ(form.Label7->buddy(), nullptr);
  };
  form.Button4->click();
  EXPECT_EQ(sleeps, 50);
}

TEST_F(Window, FailureLandsInTheErrorBoxAndTheWindowCarriesOn) {
  word.failOn("call Doc.PrintOut", fake::wordSays(u"打印机没有响应。"));
  ErrorBoxWatch watch;
  form.Button4->click();
  EXPECT_TRUE(watch.seen);
  EXPECT_EQ(watch.caption, applicationTitle());
  EXPECT_EQ(watch.text, QStringLiteral("打印机没有响应。."));
  EXPECT_EQ(form.Label7->text(), QStringLiteral("状态：正在打印张三"));
  EXPECT_EQ(word.log().back(), "call App.quit(i4 0)");
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(form.isPrinting());
}

TEST_F(Window, BadBoxTextIsReportedWithTheConversionMessage) {
  form.Edit3->setText(QString());
  ErrorBoxWatch watch;
  form.Button4->click();
  EXPECT_EQ(watch.text, QStringLiteral("'''' is not a valid integer value."));
}

namespace {

// A window whose output goes to PDF files in a private folder, picked in the folder dialog, and a
// Word that exports as Word does.
struct PdfWindow : Window {
  QTemporaryDir temp;
  QString folder = QDir::toNativeSeparators(temp.filePath(QStringLiteral("证书 PDF")));
  AnsweringFolderDialog* dialog = new AnsweringFolderDialog;

  PdfWindow() {
    form.FolderDialog1.reset(dialog);
    word.answer("App.Name", automation::Variant(u"Microsoft Word"));
    word.answer("App.Version", automation::Variant(u"16.0"));
    word.answer("Doc.ExportAsFixedFormat", [](const fake::Request& request) {
      QFile file(QString::fromStdU16String(request.positional.at(0).asString()));
      EXPECT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("%PDF");
      return automation::Variant();
    });
  }
};

}  // namespace

TEST_F(PdfWindow, ChoiceSwitchedByKeysShowsTheDefaultFolderAndHidesItAgain) {
  form.ComboBox1->setFocus();
  QTest::keyClick(form.ComboBox1, Qt::Key_Down);
  EXPECT_EQ(form.ComboBox1->currentText(), QStringLiteral("PDF 文件"));
  EXPECT_TRUE(form.Label10->isVisible() && form.Label11->isVisible());
  const QString documents =
      QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
  EXPECT_EQ(form.Label10->text(), QStringLiteral("保存到：") + documents + QStringLiteral("/BatchPrint"));
  QTest::keyClick(form.ComboBox1, Qt::Key_Up);
  EXPECT_EQ(form.ComboBox1->currentIndex(), 0);
  EXPECT_FALSE(form.Label10->isVisible() || form.Label11->isVisible());
}

TEST_F(PdfWindow, FolderPickedChoosesPdfFilesAndTheLinkOpensIt) {
  form.Button6->click();  // cancelled
  EXPECT_EQ(dialog->owner, &form);
  EXPECT_EQ(dialog->title, QStringLiteral("选择保存 PDF 文件的文件夹"));
  EXPECT_EQ(form.ComboBox1->currentIndex(), 0);
  EXPECT_TRUE(form.Label10->isHidden());

  dialog->answer = folder;
  form.Button6->click();
  EXPECT_EQ(form.ComboBox1->currentIndex(), 1);
  // the temporary folder's path may be long enough to be shortened
  EXPECT_TRUE(form.Label10->text().startsWith(QStringLiteral("保存到：") + folder.left(4)))
      << form.Label10->text().toStdString();
  EXPECT_TRUE(form.Label10->text().endsWith(QStringLiteral("/证书 PDF"))) << form.Label10->text().toStdString();
  EXPECT_TRUE(form.Label10->isVisible() && form.Label11->isVisible());

  std::vector<QString> opened;
  form.shellOpen = [&](const QString& target, const QString&) {
    opened.push_back(target);
    return true;
  };
  QTest::mouseClick(form.Label11, Qt::LeftButton);
  EXPECT_EQ(opened, std::vector<QString>{folder});
  EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(PdfWindow, LongFolderIsShortenedToStayLeftOfTheLink) {
  dialog->answer = QStringLiteral("/home/用户/很长很长的文件夹名字/第二层文件夹/第三层文件夹/二〇二六年获奖证书");
  form.Button6->click();
  EXPECT_TRUE(form.Label10->text().contains(QStringLiteral("…")));
  EXPECT_TRUE(form.Label10->text().endsWith(QStringLiteral("证书")));
  EXPECT_LT(form.Label10->geometry().right(), form.Label11->geometry().left());
}

TEST_F(PdfWindow, RunExportsEveryNameIntoTheFolderAndPrintsNothing) {
  dialog->answer = folder;
  form.Button6->click();
  form.Button4->click();
  EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), (QStringList{"0001-张三.pdf", "0002-李四.pdf"}));
  EXPECT_EQ(count(word.log(), "call Doc.PrintOut(Background:=bool 0)"), 0);
  EXPECT_EQ(form.Label7->text(), QStringLiteral("状态：完成任务"));
}

TEST_F(PdfWindow, FolderThatIsAFileShowsTheErrorBoxAndStartsNothing) {
  QFile file(folder);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  dialog->answer = folder;
  form.Button6->click();
  ErrorBoxWatch watch;
  form.Button4->click();
  EXPECT_TRUE(watch.seen);
  EXPECT_EQ(watch.text,
            QStringLiteral("无法使用 PDF 文件夹“") + folder + QStringLiteral("”：这是一个文件，不是文件夹."));
  EXPECT_EQ(word.creations(), 0);
  EXPECT_EQ(form.Label7->text(), QStringLiteral("状态："));
}
