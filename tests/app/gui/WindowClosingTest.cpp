// Closing the window from outside, as a termination signal does, while dialogs are open over it:
// each dialog's own loop returns, the top one first, and the window closes.

#include "app/gui/WindowClosing.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(WindowClosing, ClosesTheDialogsOpenOverTheWindowTopFirstThenTheWindow) {
  using Maker = std::function<QDialog*(QWidget*)>;
  const Maker plain = [](QWidget* parent) { return new QDialog(parent); };
  const Maker message = [](QWidget* parent) {
    return new QMessageBox(QMessageBox::Warning, QStringLiteral("错误"), QStringLiteral("无法打开"), QMessageBox::Ok,
                           parent);
  };
  const Maker file = [](QWidget* parent) {
    auto* dialog = new QFileDialog(parent);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    return dialog;
  };
  struct Case {
    std::string name;
    std::vector<Maker> stacked;  // opened one over the other, the first over the window
  };
  for (const Case& c : {Case{"nothing open", {}}, Case{"a file dialog", {file}},
                        Case{"a message over the preview", {plain, message}}}) {
    SCOPED_TRACE(c.name);
    QWidget window;
    window.show();
    std::vector<std::string> returned;
    // Should a dialog stay open, this ends the test with a failure rather than a hang.
    bool rescued = false;
    QTimer rescue;
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, [&] {
      rescued = true;
      while (QWidget* open = QApplication::activeModalWidget()) open->hide();
    });
    rescue.start(30000);

    std::function<void(std::size_t)> openFrom = [&](std::size_t depth) {
      if (depth == c.stacked.size()) {
        closeWithWhatIsOpenOverIt(window);
        return;
      }
      QWidget* parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : &window;
      QDialog* dialog = c.stacked[depth](parent);
      QTimer::singleShot(0, [&, depth] { openFrom(depth + 1); });
      dialog->exec();
      returned.push_back(std::to_string(depth));
      delete dialog;
    };
    openFrom(0);

    EXPECT_FALSE(rescued) << "a dialog stayed open";
    std::vector<std::string> expected;
    for (std::size_t depth = c.stacked.size(); depth-- > 0;) expected.push_back(std::to_string(depth));
    EXPECT_EQ(returned, expected);
    EXPECT_FALSE(window.isVisible());
  }
}
