#include "app/form/MainForm.h"

#include "app/form/ErrorBoxText.h"
#include "app/form/PreviewDialog.h"
#include "base/Failure.h"
#include "base/ScopeExit.h"

namespace form {

MainForm::MainForm(FormView& view, batch::RunSettings settings) : view_(view), settings_(settings) {}

void MainForm::Button1Click() {
  if (const auto file = view_.chooseFile(openFileFilter())) view_.setText(ControlId::Edit1, *file);
}

void MainForm::Button2Click() {
  view_.clearMemo();  // one change, not line by line
  memoChanged();
  view_.pasteIntoMemo();
  memoChanged();
}

void MainForm::Button3Click() {
  view_.clearMemo();
  memoChanged();
}

void MainForm::Button4Click() {
  // A click during a run is ignored: a second run inside the first's pause would print every
  // name twice.
  if (printing_) return;
  printing_ = true;
  const auto ends = base::scopeExit([this] { printing_ = false; });
  batch::runBatchPrint(*this, settings_);
}

void MainForm::Button5Click() {
  // No preview during a run: its Word would be the run's second.
  if (printing_ || previewing_) return;
  previewing_ = true;
  const auto ends = base::scopeExit([this] { previewing_ = false; });
  PreviewDialog dialog(*this, view_, settings_.slowCallNotice);
  view_.showPreview(dialog);
}

void MainForm::Label8Click() { view_.openLink(siteAddress()); }

void MainForm::Label9Click() { view_.openLink(contactAddress()); }

void MainForm::clicked(ControlId control) {
  switch (control) {
    case ControlId::Button1: guarded([this] { Button1Click(); }); break;
    case ControlId::Button2: guarded([this] { Button2Click(); }); break;
    case ControlId::Button3: guarded([this] { Button3Click(); }); break;
    case ControlId::Button4:
      guarded([this] { Button4Click(); });
      // Closed during the run: now that Word is shut down (and any failure shown), really close.
      if (closePending_ && !printing_) {
        closePending_ = false;
        view_.closeWindow();
      }
      break;
    case ControlId::Button5:
      guarded([this] { Button5Click(); });
      if (closePending_ && !printing_) {
        closePending_ = false;
        view_.closeWindow();
      }
      break;
    case ControlId::Label8: guarded([this] { Label8Click(); }); break;
    case ControlId::Label9: guarded([this] { Label9Click(); }); break;
    default: break;
  }
}

bool MainForm::closeRequested() {
  if (!printing_ && !previewing_) return true;
  // The run stops after the current name, shuts Word down, and then the window closes; so does
  // the window once the preview's dialog is closed.
  closePending_ = true;
  return false;
}

template <typename Handler>
void MainForm::guarded(Handler&& handler) {
  try {
    handler();
  } catch (...) {
    const std::u16string text = errorBoxText(base::describeCurrentException());
    view_.showErrorBox(applicationTitleFor(view_.executablePath()), text);
  }
}

std::u16string MainForm::templatePath() { return view_.text(ControlId::Edit1); }
std::u16string MainForm::rowText() { return view_.text(ControlId::Edit2); }
std::u16string MainForm::columnText() { return view_.text(ControlId::Edit3); }
std::u16string MainForm::prefixText() { return view_.text(ControlId::Edit4); }

const batch::NameList& MainForm::names() {
  if (!names_) names_.emplace(view_.text(ControlId::Memo1));
  return *names_;
}

int MainForm::nameLineCount() { return names().lineCount(); }
std::u16string MainForm::nameLine(int i) { return names().line(i); }

void MainForm::setStatus(const std::u16string& text) { view_.setText(ControlId::Label7, text); }

void MainForm::processMessages() { view_.processMessages(); }

bool MainForm::stopRequested() {
  if (!closePending_ && (printing_ || previewing_) && view_.closeAskedWhileWaiting()) closePending_ = true;
  return closePending_;
}

void MainForm::sleep(std::chrono::milliseconds duration) { view_.sleep(duration); }

}  // namespace form
