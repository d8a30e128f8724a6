#pragma once
// TForm1 in native Win32 controls: EDIT, multi-line EDIT, BUTTON and STATIC windows laid out from
// the form's table at the monitor's DPI. What they do is the form logic's (app/form).

#include <windows.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "app/form/FormView.h"
#include "app/form/MainForm.h"
#include "app/win32/Banner.h"
#include "app/win32/KeptFocus.h"
#include "app/win32/SkinFrame.h"
#include "app/win32/WindowBase.h"
#include "app/windows/GdiOwners.h"

namespace win32 {

class TForm1 : public WindowBase, private form::FormView {
 public:
  // quitWhenClosed: closing the window ends the thread's message loop (the program's window).
  TForm1(HINSTANCE instance, bool quitWhenClosed);
  ~TForm1() override;
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  HWND control(form::ControlId id) const;
  int dpi() const { return dpi_; }
  bool isPrinting() const { return logic_.isPrinting(); }
  SkinFrame& skin() { return skin_; }
  // Centred on the desktop, focus in the first control of the tab order.
  void show(int showCommand);

  // Hands msg to the window's keyboard handling (Tab, the dialog keys) or dispatches it.
  void dispatch(MSG& msg);

  // A close asked for in this thread's queue and not yet handled: a click on the close button,
  // Alt+F4, the system menu's close or a posted WM_CLOSE. COM leaves input in the queue while it
  // waits for Word, so the run looks there. The message found is removed.
  bool closeAskedWhileWaiting() override;

  // Seams for tests: the pause's sleep, the file and folder dialogs, where the links go.
  std::function<void(std::chrono::milliseconds)> sleeper;
  std::function<std::optional<std::u16string>(HWND owner, const form::FileFilter&)> fileChooser;
  std::function<std::optional<std::u16string>(HWND owner, std::u16string_view title, const std::u16string& start)>
      folderChooser;
  std::function<bool(const std::u16string& target, const std::u16string& parameters)> linkOpener;

 private:
  static LRESULT CALLBACK memoProc(HWND memo, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR self);
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  void createControls();
  void makeFonts();
  void layout();
  // The controls that follow the width, spanning a client area clientWidth wide.
  void followWidth(int clientWidth);
  void fitLabel(form::ControlId id);
  SIZE textExtent(form::ControlId id, const std::wstring& text, TEXTMETRICW* metrics = nullptr);
  HFONT fontOf(const form::ControlEntry& entry) const;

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
  void showPreview(form::PreviewDialog& dialog) override;
  void showErrorBox(const std::u16string& caption, const std::u16string& text) override;
  std::u16string executablePath() override;
  void processMessages() override;
  void sleep(std::chrono::milliseconds duration) override;
  void closeWindow() override;

  HINSTANCE instance_;
  bool quitWhenClosed_;
  int dpi_ = form::kDesignDpi;
  std::map<form::ControlId, HWND> controls_;
  KeptFocus keptFocus_;
  app::GdiObject windowFont_, linkFont_;
  Banner banner_;
  SkinFrame skin_;
  form::MainForm logic_;
};

}  // namespace win32
