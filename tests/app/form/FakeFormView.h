#pragma once
// A view without a toolkit: controls are strings, the clipboard and the dialog are fields, and
// every call the logic makes is logged, into a list it may share with the recording Word.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/form/FormView.h"
#include "app/form/MainForm.h"
#include "app/form/PreviewDialog.h"
#include "base/Utf.h"

namespace fake {

class FakeFormView : public form::FormView {
 public:
  explicit FakeFormView(std::vector<std::string>& log) : log_(log) {
    for (const form::ControlEntry& entry : form::controls()) {
      texts[entry.id] = std::u16string(entry.caption);
      visible[entry.id] = !entry.startsHidden;
      if (entry.kind == form::ControlKind::Choice) selected[entry.id] = 0;
    }
  }

  std::map<form::ControlId, std::u16string> texts;
  std::optional<std::u16string> clipboardText;  // none: the clipboard holds something else
  std::optional<std::u16string> dialogAnswer;   // none: the user cancels
  std::optional<std::u16string> folderAnswer;   // the folder dialog's; none: the user cancels
  std::u16string documents = u"/home/用户/文档";
  std::map<form::ControlId, int> selected;
  std::map<form::ControlId, bool> visible;
  std::u16string executable = u"C:\\Program Files\\BatchPrint\\BatchPrint.exe";
  // Runs inside every sleep, numbered from 1: where a test clicks or edits as a user would.
  std::function<void(int sleep)> onSleep;
  int sleeps = 0;

  std::u16string text(form::ControlId control) override {
    log_.push_back("read " + name(control));
    return texts.at(control);
  }
  void setText(form::ControlId control, const std::u16string& text) override {
    log_.push_back("set " + name(control) + " " + base::toUtf8(text));
    texts[control] = text;
  }
  int selectedItem(form::ControlId control) override { return selected.at(control); }
  void selectItem(form::ControlId control, int item) override {
    log_.push_back("select " + name(control) + " " + std::to_string(item));
    selected.at(control) = item;
  }
  void setVisible(form::ControlId control, bool shown) override {
    log_.push_back((shown ? "show " : "hide ") + name(control));
    visible.at(control) = shown;
  }
  // Tahoma's 11 pixels, near enough: 6 for ASCII, 11 for the rest.
  static int widthOf(std::u16string_view text) {
    int width = 0;
    for (char16_t c : text) width += c < 0x80 ? 6 : (c >= 0xDC00 && c <= 0xDFFF ? 0 : 11);
    return width;
  }
  int textWidth(form::ControlId, std::u16string_view text) override { return widthOf(text); }
  void clearMemo() override {
    log_.push_back("clear Memo1");
    texts[form::ControlId::Memo1].clear();
  }
  void pasteIntoMemo() override {
    log_.push_back("paste into Memo1");
    if (clipboardText) texts[form::ControlId::Memo1].insert(0, *clipboardText);  // the caret is at the start
  }
  std::optional<std::u16string> chooseFile(const form::FileFilter& filter) override {
    std::string patterns;
    for (std::u16string_view pattern : filter.patterns)
      patterns += (patterns.empty() ? "" : ";") + base::toUtf8(pattern);
    log_.push_back("file dialog " + base::toUtf8(filter.description) + "|" + patterns);
    return dialogAnswer;
  }
  std::optional<std::u16string> chooseFolder(std::u16string_view title, const std::u16string& start) override {
    log_.push_back("folder dialog " + base::toUtf8(title) + " at " + base::toUtf8(start));
    return folderAnswer;
  }
  std::u16string documentsFolder() override { return documents; }
  void openLink(std::u16string_view target) override { log_.push_back("open " + base::toUtf8(target)); }
  void showErrorBox(const std::u16string& caption, const std::u16string& text) override {
    log_.push_back("error box " + base::toUtf8(caption) + ": " + base::toUtf8(text));
  }
  std::u16string executablePath() override { return executable; }
  void processMessages() override { log_.push_back("pump"); }
  void sleep(std::chrono::milliseconds duration) override {
    log_.push_back("sleep " + std::to_string(duration.count()));
    ++sleeps;
    if (onSleep) onSleep(sleeps);
  }
  void closeWindow() override { log_.push_back("close window"); }
  // What the user does in the preview's dialog while it is open: by default they close it at once.
  std::function<void(form::PreviewDialog&)> inPreview;
  void showPreview(form::PreviewDialog& dialog) override {
    log_.push_back("preview dialog");
    if (inPreview) inPreview(dialog);
    log_.push_back("preview closed");
  }
  // Whether a close gesture waits in the toolkit's queue, asked while Word does not answer.
  std::function<bool()> closeGesture;
  bool closeAskedWhileWaiting() override { return closeGesture && closeGesture(); }

  static std::string name(form::ControlId control) { return base::toUtf8(form::control(control).name); }

 private:
  std::vector<std::string>& log_;
};

}  // namespace fake
