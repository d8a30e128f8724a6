#pragma once
// The window's behaviour, written once for every toolkit: the handlers behind the buttons and
// links, the close during a run, and the print run's view of the controls.

#include <filesystem>
#include <optional>
#include <vector>

#include "app/form/FormView.h"
#include "batch/NameList.h"
#include "batch/PrintRun.h"
#include "batch/RunHost.h"

namespace form {

class MainForm : private batch::RunHost {
 public:
  explicit MainForm(FormView& view, batch::RunSettings settings = {});

  // The handlers; a failure escapes them. A view calls clicked() rather than these.
  void Button1Click();
  void Button4Click();
  void Button2Click();
  void Button3Click();
  void Button5Click();
  void Label8Click();
  void Label9Click();
  void Button6Click();
  void Label11Click();
  void Button7Click();
  void ComboBox1Change();

  // A click on a button or link label, as the view saw it: the handler runs, and a failure
  // escaping it is shown in the error box, after which the window carries on. Other controls
  // take no clicks.
  void clicked(ControlId control);

  // The user asked to close the window. True: close now. During a run: false, the run stops
  // after the current name, and the logic closes the window when the run has ended.
  bool closeRequested();

  // The user picked another item of a choice.
  void choiceChanged(ControlId control);

  // The memo's text changed, by the user or by code: its lines are read anew.
  void memoChanged() { names_.reset(); }

  bool isPrinting() const { return printing_; }

 private:
  template <typename Handler>
  void guarded(Handler&& handler);

  std::u16string templatePath() override;
  std::u16string rowText() override;
  std::u16string columnText() override;
  std::u16string prefixText() override;
  int nameLineCount() override;
  std::u16string nameLine(int i) override;
  void setStatus(const std::u16string& text) override;
  void processMessages() override;
  void sleep(std::chrono::milliseconds duration) override;
  bool stopRequested() override;

  // The memo's lines, parsed once per change of its text rather than once per line read.
  const batch::NameList& names();

  bool pdfFilesChosen();
  // The folder chosen last, or the one in Documents when none was.
  std::u16string pdfFolder();
  // The folder and its link shown while PDF files are chosen.
  void showOutput();
  // Where the list's photo files are: the folder chosen last, else the template's.
  std::filesystem::path photoFolder();

  FormView& view_;
  batch::RunSettings settings_;
  std::optional<batch::NameList> names_;
  std::optional<std::u16string> pdfFolder_;  // the one picked in the folder dialog
  std::optional<std::u16string> photoFolder_;  // the one picked for the photos
  std::vector<batch::FieldCell> further_;    // the further fields' cells, given in the preview
  std::vector<batch::PlaceholderField> placeholderFields_;  // placeholders given a field in the preview
  bool headerRow_ = false;  // the list's first line names its columns, said in the preview
  bool printing_ = false;
  bool previewing_ = false;
  bool closePending_ = false;
};

}  // namespace form
