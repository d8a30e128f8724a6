#pragma once
// TForm1: the main window. Its controls are laid out as on the designer's grid, on the client
// area the skin provides; it is the print run's host.

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "ClickableLabel.h"
#include "NameList.h"
#include "OpenFileDialog.h"
#include "RunHost.h"

namespace skin {
class SkinData;
}

class TForm1 : public QWidget, private batch::RunHost {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  QLabel* Label1;
  QLineEdit* Edit1;
  QPushButton* Button1;
  QLabel* Label2;
  QLineEdit* Edit2;
  QLabel* Label3;
  QLabel* Label4;
  QLineEdit* Edit3;
  QLabel* Label5;
  QLineEdit* Edit4;
  QLabel* Label6;
  QPlainTextEdit* Memo1;
  QPushButton* Button2;
  QPushButton* Button3;
  QPushButton* Button4;
  QLabel* Label7;
  QLabel* Image1;
  std::unique_ptr<OpenFileDialog> OpenDialog1;
  skin::SkinData* SkinData1;
  ClickableLabel* Label8;
  ClickableLabel* Label9;

  void Button1Click();
  void Button4Click();
  void Button2Click();
  void Button3Click();
  void Label8Click();
  void Label9Click();

  // The window's own client area, where the controls stand (384 × 583 at the start).
  QWidget* clientArea() const;
  bool isPrinting() const { return printing_; }

  // Seams for tests: the pause's sleep, and where the links go.
  std::function<void(std::chrono::milliseconds)> sleeper;
  std::function<bool(const QString& target, const QString& parameters)> shellOpen;

  static const QString kCaption;
  static const QString kSiteAddress;
  static const QString kContactAddress;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void createControls();
  void connectHandlers();
  void centreOnDesktop();

  // The print run's view of the window.
  std::u16string templatePath() override;
  std::u16string rowText() override;
  std::u16string columnText() override;
  std::u16string prefixText() override;
  int nameLineCount() override;
  std::u16string nameLine(int i) override;
  void setStatus(const std::u16string& text) override;
  void processMessages() override;
  void sleep(std::chrono::milliseconds duration) override;
  bool stopRequested() override { return closeRequested_; }

  // The memo's lines, parsed once per change of its text rather than once per line read.
  const batch::NameList& names();
  std::optional<batch::NameList> names_;

  bool printing_ = false;
  bool closeRequested_ = false;
  bool centred_ = false;
};

extern TForm1* Form1;
