#pragma once
// TForm1: the main window in Qt widgets. Its controls come from the form's table and stand on the
// client area the skin provides; what they do is the form logic's (app/form).

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "app/form/FormView.h"
#include "app/form/MainForm.h"
#include "app/gui/ClickableLabel.h"
#include "app/gui/FolderDialog.h"
#include "app/gui/OpenFileDialog.h"

namespace skin {
class SkinData;
}

class TForm1 : public QWidget, private form::FormView {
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
  QComboBox* ComboBox1;
  QPushButton* Button6;
  QLabel* Label10;
  ClickableLabel* Label11;
  QLabel* Label12;
  QPushButton* Button7;
  std::unique_ptr<FolderDialog> FolderDialog1;

  void Button1Click() { logic_.Button1Click(); }
  void Button4Click() { logic_.Button4Click(); }
  void Button2Click() { logic_.Button2Click(); }
  void Button3Click() { logic_.Button3Click(); }
  void Label8Click() { logic_.Label8Click(); }
  void Label9Click() { logic_.Label9Click(); }
  void Button6Click() { logic_.Button6Click(); }
  void Label11Click() { logic_.Label11Click(); }
  void Button7Click() { logic_.Button7Click(); }

  // The window's own client area, where the controls stand (384 × 583 at the start).
  QWidget* clientArea() const;
  bool isPrinting() const { return logic_.isPrinting(); }
  QWidget* controlWidget(form::ControlId id) const;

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
  void followWidth();

  // The form logic's view of the window.
  std::u16string text(form::ControlId control) override;
  void setText(form::ControlId control, const std::u16string& text) override;
  int selectedItem(form::ControlId control) override;
  void selectItem(form::ControlId control, int item) override;
  void setVisible(form::ControlId control, bool visible) override;
  int textWidth(form::ControlId control, std::u16string_view text) override;
  void clearMemo() override;
  void pasteIntoMemo() override;
  std::optional<std::u16string> chooseFile(const form::FileFilter& filter) override;
  std::optional<std::u16string> chooseFolder(std::u16string_view title, const std::u16string& start) override;
  std::u16string documentsFolder() override;
  void openLink(std::u16string_view target) override;
  void showErrorBox(const std::u16string& caption, const std::u16string& text) override;
  void showPreview(form::PreviewDialog& dialog) override;
  std::u16string executablePath() override;
  void processMessages() override;
  void sleep(std::chrono::milliseconds duration) override;
  void closeWindow() override { QWidget::close(); }

  form::MainForm logic_;
  std::map<form::ControlId, QWidget*> widgets_;
  bool centred_ = false;
};

extern TForm1* Form1;
