#pragma once
// What the window's logic needs of a toolkit: the controls' texts and the few things only the
// toolkit can do. A view draws and forwards events; it decides nothing.

#include <chrono>
#include <optional>
#include <string>

#include "app/form/FormTable.h"

namespace form {

class PreviewDialog;

class FormView {
 public:
  virtual ~FormView() = default;

  // A control's text as the user sees it: an edit box's content, a label's caption. The memo's
  // lines are separated by the toolkit's line breaks.
  virtual std::u16string text(ControlId control) = 0;
  // Labels size themselves to the new caption and draw every character as it is.
  virtual void setText(ControlId control, const std::u16string& text) = 0;

  // A choice's selected item, from 0; selecting one from code tells the logic nothing.
  virtual int selectedItem(ControlId control) = 0;
  virtual void selectItem(ControlId control, int item) = 0;
  virtual void setVisible(ControlId control, bool visible) = 0;
  // How wide text is drawn in the control's font, in pixels of the design (96 per inch).
  virtual int textWidth(ControlId control, std::u16string_view text) = 0;

  // The memo's whole text set to empty at once, not line by line.
  virtual void clearMemo() = 0;
  // The clipboard's text at the memo's caret; nothing when the clipboard holds no text.
  virtual void pasteIntoMemo() = 0;

  // The system's open-file dialog, owned by the window: the chosen file's full path, or nothing
  // when the user cancelled.
  virtual std::optional<std::u16string> chooseFile(const FileFilter& filter) = 0;
  // The system's folder dialog, owned by the window, opened at start: the chosen folder's full
  // path, or nothing when the user cancelled.
  virtual std::optional<std::u16string> chooseFolder(std::u16string_view title, const std::u16string& start) = 0;
  // The user's Documents folder, as the system names it.
  virtual std::u16string documentsFolder() = 0;
  // The target handed to the shell's default opener with empty parameters; the answer ignored.
  virtual void openLink(std::u16string_view target) = 0;

  // The modal dialog "预览第一份" over the window, until the user closes it: once it shows it
  // tells dialog it opened, and then of every click on the page, in points on the page.
  virtual void showPreview(PreviewDialog& dialog) = 0;

  // A modal box with a stop icon and one OK button, owned by the active window.
  virtual void showErrorBox(const std::u16string& caption, const std::u16string& text) = 0;
  // This program's file, for the error box's caption.
  virtual std::u16string executablePath() = 0;

  // Handle the messages already waiting, repaints included, and return without waiting.
  virtual void processMessages() = 0;
  virtual void sleep(std::chrono::milliseconds duration) = 0;
  // Closes the window for good: the logic calls it only once closing is allowed.
  virtual void closeWindow() = 0;
  // Asked while the run waits for an answer from Word: whether the user asked to close the
  // window meanwhile, by a gesture the toolkit holds back until the call returns (Windows' COM
  // does not dispatch input while it waits). The gesture is taken out of the way.
  virtual bool closeAskedWhileWaiting() { return false; }
};

}  // namespace form
