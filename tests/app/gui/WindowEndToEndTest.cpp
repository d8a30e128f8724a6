// The real window through whole runs against LibreOffice and the PDF folder printer, waiting for
// the office as the program does.

#include <signal.h>

#include <gtest/gtest.h>
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <optional>
#include <thread>

#include "app/gui/QtWaitHook.h"
#include "app/gui/Unit1.h"
#include "app/gui/PreviewWindow.h"
#include "tests/app/gui/InPreview.h"
#include "app/gui/skin/SkinData.h"
#include "files/TempFolder.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/ScopedEnvironment.h"
#include "wordserver/WordServer.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

struct WindowEndToEnd : testing::Test {
  files::TempFolder folder{"batchprint-gui-test"};
  fs::path templatePath = folder.path() / "证书.docx";
  fs::path output = folder.path() / "pdf";
  testsupport::ScopedEnvironment environment;
  std::optional<wordserver::WordApplicationServer> server{std::in_place};
  QtWaitHook hook;
  TForm1 form;

  WindowEndToEnd() {
    fs::copy_file(BATCHPRINT_SOURCE_DIR "/examples/certificate.docx", templatePath);
    environment.set("BATCHPRINT_PRINTER", "pdf:" + output.string());
    form.sleeper = [](std::chrono::milliseconds) {};  // the pauses still pump, without the wait
    form.show();
    form.Edit1->setText(QString::fromStdString(templatePath.string()));
    form.Edit2->setText(QStringLiteral("1"));
    form.Edit3->setText(QStringLiteral("2"));
    form.Memo1->setPlainText(QStringLiteral("张三\n李四\n"));
  }
  ~WindowEndToEnd() override {
    server.reset();
    EXPECT_TRUE(testsupport::officeChildren().empty());
  }

  bool printed(const char* pdf) const { return fs::exists(output / pdf); }
  std::string pageText(const char* pdf) const {
    return testsupport::runProgram({"/usr/bin/pdftotext", (output / pdf).string(), "-"}).out;
  }
  // What the screen shows of the widget, against what the window would paint there now.
  static bool showsWhatItHolds(QWidget* widget) {
    QWidget* window = widget->window();
    const QRect where(widget->mapTo(window, QPoint(0, 0)), widget->size());
    const QImage shown = widget->screen()->grabWindow(window->winId()).toImage().copy(where);
    const QImage now = window->grab(where).toImage();
    return shown.convertToFormat(QImage::Format_RGB32) == now.convertToFormat(QImage::Format_RGB32);
  }
};

// Each office works in a private folder of its own, made as it starts: these name the offices,
// whatever processes they take to start.
std::vector<fs::path> officeFolders(const fs::path& temporary) {
  std::vector<fs::path> folders;
  for (const auto& entry : fs::directory_iterator(temporary)) {
    if (entry.path().filename().string().starts_with("batchprint-run-")) folders.push_back(entry.path());
  }
  return folders;
}

std::vector<fs::path> oneOfficeFolder(const fs::path& temporary, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  auto folders = officeFolders(temporary);
  while (folders.size() != 1 && std::chrono::steady_clock::now() < deadline) {
    QTest::qWait(50);
    folders = officeFolders(temporary);
  }
  return folders;
}

// A click on the middle of the cell as the preview's page shows it.
void clickCell(PreviewWindow& window, int row, int column, Qt::KeyboardModifiers modifiers) {
  for (const batch::PreviewCell& c : window.page()->shown()->cells) {
    if (c.cell.row == row && c.cell.column == column) {
      QTest::mouseClick(window.page(), Qt::LeftButton, modifiers, window.page()->widgetRectOf(c.box)->center().toPoint());
      return;
    }
  }
  ADD_FAILURE() << "no cell " << row << "," << column << " on the page";
}

}  // namespace

TEST_F(WindowEndToEnd, TwoNamesBecomeTwoPdfs) {
  form.Button4->click();

  EXPECT_EQ(form.Label7->text(), QStringLiteral("状态：完成任务"));
  ASSERT_TRUE(printed("0001-张三.pdf"));
  ASSERT_TRUE(printed("0002-李四.pdf"));
  EXPECT_NE(pageText("0002-李四.pdf").find("李四"), std::string::npos);
  EXPECT_TRUE(testsupport::officeChildren().empty());
}

// Three spreadsheet columns: the preview against the real office gives the award's and the date's
// cells to the 2nd and 3rd fields, and each PDF carries its line's three fields.
TEST_F(WindowEndToEnd, FieldsMappedInThePreviewFillTheirCellsInEveryCopy) {
  form.Memo1->setPlainText(QStringLiteral("张三\t技术创新奖\t2027年1月\n李四\t最佳团队\n"));
  const bool mapped = testsupport::actInPreview(
      form,
      [&](PreviewWindow& window) {
        window.fieldChoice()->setFocus();
        QTest::keyClick(window.fieldChoice(), Qt::Key_Down);  // the 2nd field
        clickCell(window, 2, 2, {});
        clickCell(window, 3, 2, Qt::ControlModifier);
        EXPECT_EQ(window.note()->text(), QStringLiteral("第 1 列 → 第 1 行第 2 列：张三\n第 2 列 → 第 2 行第 2 列：技术创新奖\n"
                                                        "第 3 列 → 第 3 行第 2 列：2027年1月"));
      },
      std::chrono::minutes(2));  // the office starts first
  ASSERT_TRUE(mapped) << "the preview never showed the page";
  EXPECT_EQ(form.Label12->text(), QStringLiteral("另有 2 列：第 2 行第 2 列、第 3 行第 2 列"));

  form.Button4->click();
  EXPECT_EQ(form.Label7->text(), QStringLiteral("状态：完成任务"));
  const std::string first = pageText("0001-张三.pdf"), second = pageText("0002-李四.pdf");
  for (const char* text : {"张三", "技术创新奖", "2027"}) EXPECT_NE(first.find(text), std::string::npos) << text;
  EXPECT_EQ(first.find("优秀员工"), std::string::npos) << "the template's award was left";
  EXPECT_NE(second.find("最佳团队"), std::string::npos);
  EXPECT_EQ(second.find("2026"), std::string::npos) << "a missing field left the template's date";
  EXPECT_EQ(second.find("2027"), std::string::npos);
}

// A certificate without a table, its placeholders named by the list's first line: the preview
// against the real office shows them unfilled, saying why, until "第一行是列名" is checked, then
// fills and outlines each placeholder where the office lays it out; a click gives 年度 to the award's placeholder, and the
// run prints the names only, each PDF with the fields it was given.
// The badge in the window: photos taken from the template's folder, the photo's field given the
// photo cell in the preview, which shows the first photo in place; each copy's PDF holds its own.
TEST_F(WindowEndToEnd, APhotosFieldGivenItsCellInThePreviewPutsEachPhotoThere) {
  const fs::path badge = folder.path() / "工作证.docx";
  fs::copy_file(BATCHPRINT_SOURCE_DIR "/examples/badge.docx", badge);
  fs::copy(BATCHPRINT_SOURCE_DIR "/examples/photos", folder.path() / "photos");
  form.Edit1->setText(QString::fromStdString(badge.string()));
  form.Edit2->setText(QStringLiteral("2"));
  form.Edit3->setText(QStringLiteral("2"));
  form.Memo1->setPlainText(QStringLiteral("张三\tphotos/张三.png\t技术部\tLZ2026001\n"
                                          "王小明\tphotos/王小明.jpg\t研发中心\tLZ2026005\n"));
  const bool mapped = testsupport::actInPreview(
      form,
      [&](PreviewWindow& window) {
        window.fieldChoice()->setFocus();
        QTest::keyClick(window.fieldChoice(), Qt::Key_Down);  // the 2nd field
        clickCell(window, 1, 1, {});
        clickCell(window, 3, 2, Qt::ControlModifier);
        clickCell(window, 4, 2, Qt::ControlModifier);
        EXPECT_EQ(window.note()->text(),
                  QStringLiteral("第 1 列 → 第 2 行第 2 列：张三\n第 2 列 → 第 1 行第 1 列：照片 photos/张三.png\n"
                                 "第 3 列 → 第 3 行第 2 列：技术部\n第 4 列 → 第 4 行第 2 列：LZ2026001"));
      },
      std::chrono::minutes(2));  // the office starts first
  ASSERT_TRUE(mapped) << "the preview never showed the page";

  form.Button4->click();
  EXPECT_EQ(form.Label7->text(), QStringLiteral("状态：完成任务"));
  for (const char* pdf : {"0001-张三.pdf", "0002-王小明.pdf"}) {
    const auto images = testsupport::runProgram({"/usr/bin/pdfimages", "-list", (output / pdf).string()});
    EXPECT_EQ(std::count(images.out.begin(), images.out.end(), '\n'), 3) << pdf << ": one image\n" << images.out;
    EXPECT_EQ(pageText(pdf).find("photos/"), std::string::npos) << pdf;
  }
  EXPECT_NE(pageText("0002-王小明.pdf").find("LZ2026005"), std::string::npos);
}

TEST_F(WindowEndToEnd, PlaceholdersNamedByTheFirstLineAreOutlinedAndOneIsGivenAnotherField) {
  fs::remove(templatePath);
  fs::copy_file(BATCHPRINT_SOURCE_DIR "/examples/certificate-placeholders.docx", templatePath);
  form.Edit2->clear();
  form.Edit3->clear();
  form.Memo1->setPlainText(QStringLiteral("姓名\t奖项\t年度\n张三\t技术创新奖\t2027\n李四\t最佳团队\t2028\n"));
  std::vector<std::u16string> outlined;
  const bool looked = testsupport::actInPreview(
      form,
      [&](PreviewWindow& window) {
        ASSERT_TRUE(window.page()->shown());
        EXPECT_TRUE(window.page()->shown()->placeholders.empty()) << "nothing filled without the columns' names";
        EXPECT_EQ(window.page()->shown()->placeholderBoxes.size(), 3u);
        EXPECT_TRUE(window.note()->text().contains(QStringLiteral("没有对应的列")))
            << window.note()->text().toStdString();
        QTest::mouseClick(window.headerRow(), Qt::LeftButton, {}, QPoint(8, window.headerRow()->height() / 2));
        ASSERT_TRUE(window.page()->shown()) << window.note()->text().toStdString();
        const batch::PagePreview& page = *window.page()->shown();
        const batch::PageBox whole{0, 0, page.pageWidth, page.pageHeight};
        const batch::PagePreview::PlaceholderOnPage* award = nullptr;
        for (const auto& placed : page.placeholderBoxes) {
          outlined.push_back(placed.use.text);
          EXPECT_TRUE(whole.holds(placed.box.left, placed.box.top)) << placed.box.left << "," << placed.box.top;
          EXPECT_GT(placed.box.width, 0);
          if (placed.use.text == u"{{奖项}}") award = &placed;
        }
        ASSERT_NE(award, nullptr);
        window.fieldChoice()->setFocus();
        QTest::keyClick(window.fieldChoice(), Qt::Key_Down);
        QTest::keyClick(window.fieldChoice(), Qt::Key_Down);  // the 3rd field, 年度
        QTest::mouseClick(window.page(), Qt::LeftButton, {},
                          window.page()->widgetRectOf(award->box)->center().toPoint());
        EXPECT_TRUE(window.note()->text().contains(QStringLiteral("{{奖项}}（正文 1 处）填写了“2027”")))
            << window.note()->text().toStdString();
      },
      std::chrono::minutes(2),  // the office starts first
      [](PreviewWindow& window) { return window.note()->text() != QStringLiteral("正在打开模板……"); });
  ASSERT_TRUE(looked) << "the preview never looked";
  std::ranges::sort(outlined);
  EXPECT_EQ(outlined, (std::vector<std::u16string>{u"{{奖项}}", u"{{姓名}}", u"{{年度}}"}));

  form.Button4->click();
  EXPECT_EQ(form.Label7->text(), QStringLiteral("状态：完成任务"));
  EXPECT_FALSE(printed("0003-李四.pdf"));
  ASSERT_TRUE(printed("0001-张三.pdf"));
  ASSERT_TRUE(printed("0002-李四.pdf"));
  const std::string first = pageText("0001-张三.pdf");
  EXPECT_EQ(first.find("技术创新奖"), std::string::npos) << "the award's placeholder was given 年度";
  EXPECT_NE(first.find("2027"), std::string::npos);
  EXPECT_EQ(first.find("{{"), std::string::npos);
}

// The office stops while 李四 is being written. Meanwhile the window shows what it holds, and the
// user's input waits: a click on a link, keys typed into a box and a drag of the caption, all
// taken once the office answers again.
TEST_F(WindowEndToEnd, PaintsWhileTheOfficeIsStoppedAndTakesTheInputAfterwards) {
  int office = -1;
  std::atomic<bool> resumed = false;
  bool sawTheCallUnderWay = false;
  std::vector<bool> linkClicks;  // whether the office had resumed at each click
  form.shellOpen = [&](const QString&, const QString&) {
    linkClicks.push_back(resumed);
    return true;
  };
  QWindow* window = form.windowHandle();
  const QPoint onCaption = form.SkinData1->captionBar()->geometry().center() - QPoint(60, 0);
  const QRect before = form.geometry();

  const auto duringTheCall = [&] {
    // 李四 is being written, and the office does not answer.
    sawTheCallUnderWay = testsupport::processState(office) == 'T' && !printed("0002-李四.pdf");
    EXPECT_EQ(form.Label7->text(), QStringLiteral("状态：正在打印李四"));
    EXPECT_TRUE(showsWhatItHolds(form.Label7)) << "the status on screen is not the status set";
    QTest::mouseClick(form.Label8, Qt::LeftButton);
    QTest::keyClicks(form.Edit4, QStringLiteral("No. "));
    QTest::mousePress(window, Qt::LeftButton, {}, onCaption);
    QTest::mouseMove(window, onCaption + QPoint(40, 30));
    QTest::mouseRelease(window, Qt::LeftButton, {}, onCaption + QPoint(40, 30));
    // Whatever the input set going would have been delivered by now.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(linkClicks.empty()) << "input taken while the office worked";
    EXPECT_EQ(form.Edit4->text(), QString()) << "input taken while the office worked";
    EXPECT_EQ(form.geometry(), before) << "input taken while the office worked";
  };
  // Looks in on the window wherever it runs its events. The status says 李四 only once the
  // pause is over, and the next events it runs are those of the wait for the office: the call is
  // under way. The input comes once the screen shows the status too, or at the bound, to fail.
  QTimer watch;
  watch.setInterval(20);
  std::chrono::steady_clock::time_point stopped;
  QObject::connect(&watch, &QTimer::timeout, &form, [&] {
    if (form.Label7->text() != QStringLiteral("状态：正在打印李四")) return;
    if (!showsWhatItHolds(form.Label7) && std::chrono::steady_clock::now() - stopped < 30s) return;
    watch.stop();
    duringTheCall();
    resumed = true;
    kill(office, SIGCONT);
  });
  form.sleeper = [&](std::chrono::milliseconds) {
    if (office > 0) return;
    // The pause after 张三: the office stops before 李四 is written.
    const auto offices = testsupport::officeChildren();
    ASSERT_EQ(offices.size(), 1u);
    office = offices.front();
    ASSERT_EQ(kill(office, SIGSTOP), 0);
    stopped = std::chrono::steady_clock::now();
    watch.start();
  };
  // Should the window not run its events while the call waits, the office goes on anyway.
  std::atomic<bool> done = false;
  std::thread safety([&] {
    for (int i = 0; i < 1200 && !done; ++i) std::this_thread::sleep_for(50ms);
    if (office > 0) kill(office, SIGCONT);
  });

  form.Button4->click();
  done = true;
  safety.join();

  EXPECT_TRUE(sawTheCallUnderWay);
  EXPECT_EQ(form.Label7->text(), QStringLiteral("状态：完成任务"));
  EXPECT_NE(pageText("0002-李四.pdf").find("李四"), std::string::npos);
  EXPECT_EQ(linkClicks, std::vector<bool>{true}) << "the click is taken once, after the office answered";
  EXPECT_EQ(form.Edit4->text(), QStringLiteral("No. "));
  EXPECT_EQ(form.geometry(), before.translated(40, 30));
  // The drag ended with its release: the window stays when the mouse moves on.
  QTest::mouseMove(window, onCaption + QPoint(120, 90));
  QApplication::processEvents();
  EXPECT_EQ(form.geometry(), before.translated(40, 30));
}

TEST_F(WindowEndToEnd, RunsAdoptTheOfficeStartedAheadAndEachGetsAFreshOne) {
  const fs::path temporary = folder.path() / "tmp";
  fs::create_directory(temporary);
  environment.set("TMPDIR", temporary.string());
  server->keepOfficeReady();
  const auto ahead = oneOfficeFolder(temporary, 60s);
  ASSERT_EQ(ahead.size(), 1u) << "no office started ahead";
  std::vector<fs::path> during;
  form.sleeper = [&](std::chrono::milliseconds) {
    if (during.empty()) during = officeFolders(temporary);
  };

  form.Button4->click();
  EXPECT_EQ(form.Label7->text(), QStringLiteral("状态：完成任务"));
  EXPECT_EQ(during, ahead) << "the run started an office of its own";

  const auto next = oneOfficeFolder(temporary, 60s);
  ASSERT_EQ(next.size(), 1u) << "no office started for the next run";
  EXPECT_NE(next, ahead);
  during.clear();
  form.Button4->click();
  EXPECT_EQ(during, next) << "the second run started an office of its own";
  EXPECT_TRUE(printed("0002-李四 (2).pdf"));

  server.reset();  // quitting ends the office waiting for a third run
  EXPECT_TRUE(testsupport::officeChildren().empty());
  EXPECT_TRUE(fs::is_empty(temporary));
}

// The program as it is started, told to end by the system: it closes as through its close button,
// and the office it started ahead goes with it, leaving nothing behind.
TEST(WindowProgram, EndsOnATerminationSignalLeavingNothingBehind) {
  struct Case {
    const char* name;
    int signal;
    bool officeUp;  // or still starting
  };
  for (const Case& c : {Case{"SIGTERM, the office up", SIGTERM, true}, Case{"SIGHUP, the office up", SIGHUP, true},
                        Case{"SIGINT, the office starting", SIGINT, false}}) {
    SCOPED_TRACE(c.name);
    files::TempFolder folder("batchprint-window-signal");
    const fs::path temporary = folder.path() / "tmp";
    fs::create_directory(temporary);
    testsupport::ScopedEnvironment environment;
    environment.set("TMPDIR", temporary.string());
    environment.set("XDG_RUNTIME_DIR", folder.path().string());  // Qt's own, not in the way
    testsupport::ChildProcess program({BATCHPRINT_WINDOW_PROGRAM}, folder.path() / "program.log");
    const int pid = program.pid();
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    std::vector<int> offices;
    while (offices.empty() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(20ms);
      offices = testsupport::officesStartedBy(pid);
    }
    ASSERT_FALSE(offices.empty()) << "no office started ahead";
    if (c.officeUp) {
      ASSERT_EQ(oneOfficeFolder(temporary, 60s).size(), 1u);
      while (testsupport::connectedOfficesStartedBy(pid).empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
      }
      ASSERT_FALSE(testsupport::connectedOfficesStartedBy(pid).empty()) << "the office started ahead did not connect";
    }

    ASSERT_EQ(kill(pid, c.signal), 0);
    const auto signalled = std::chrono::steady_clock::now();
    bool ended = false;
    while (!(ended = program.hasEnded()) && std::chrono::steady_clock::now() - signalled < 60s) {
      std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(ended) << "still running";
    EXPECT_TRUE(testsupport::officesStartedBy(pid).empty());
    EXPECT_TRUE(fs::is_empty(temporary));
    for (const auto& entry : fs::directory_iterator("/tmp")) {
      EXPECT_EQ(entry.path().filename().string().find("_batchprint-" + std::to_string(pid) + "-"), std::string::npos)
          << entry.path();
    }
  }
}
