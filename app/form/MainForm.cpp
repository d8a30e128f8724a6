#include "app/form/MainForm.h"

#include "app/form/ErrorBoxText.h"
#include "app/form/OutputFolder.h"
#include "app/form/PreviewDialog.h"
#include "base/Failure.h"
#include "base/ScopeExit.h"
#include "batch/PdfFiles.h"
#include "batch/TemplatePath.h"
#include "batch/TextRules.h"
#include "files/NativePath.h"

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
  batch::RunSettings settings = settings_;
  std::optional<batch::PdfFileCopies> pdf;
  if (pdfFilesChosen()) {
    // A folder that cannot take the files is refused before Word starts.
    const std::filesystem::path folder = folderPath(pdfFolder());
    batch::preparePdfFolder(folder);
    settings.output = &pdf.emplace(folder);
    // The pause paces a printer; files need none.
    settings.pause = std::chrono::milliseconds::zero();
  }
  if (!further_.empty()) settings.furtherFields = further_;
  if (!placeholderFields_.empty()) settings.placeholderFields = placeholderFields_;
  if (headerRow_) settings.headerRow = true;
  settings.photoFolder = photoFolder();
  batch::runBatchPrint(*this, settings);
}

void MainForm::Button5Click() {
  // No preview during a run: its Word would be the run's second.
  if (printing_ || previewing_) return;
  previewing_ = true;
  const auto ends = base::scopeExit([this] { previewing_ = false; });
  PreviewDialog dialog(
      *this, view_,
      {.further = further_, .placeholders = placeholderFields_, .headerRow = headerRow_, .photoFolder = photoFolder()},
      settings_.slowCallNotice);
  view_.showPreview(dialog);
}

void MainForm::Label8Click() { view_.openLink(siteAddress()); }

void MainForm::Label9Click() { view_.openLink(contactAddress()); }

void MainForm::Button6Click() {
  // The default folder may not be there yet: its parent is.
  const auto folder = view_.chooseFolder(kFolderDialogTitle, pdfFolder_ ? *pdfFolder_ : view_.documentsFolder());
  if (!folder) return;
  pdfFolder_ = *folder;
  view_.selectItem(ControlId::ComboBox1, static_cast<int>(OutputItem::PdfFiles));
  showOutput();
}

void MainForm::Button7Click() {
  const auto folder = view_.chooseFolder(kPhotoFolderDialogTitle, files::pathText(photoFolder()));
  if (!folder) return;
  photoFolder_ = *folder;
  setStatus(u"状态：照片文件夹：" + *folder);
}

std::filesystem::path MainForm::photoFolder() {
  if (photoFolder_) return folderPath(*photoFolder_);
  // A relative name in the list is the template's neighbour until another folder is chosen.
  const std::u16string typed = batch::trimText(view_.text(ControlId::Edit1));
  const std::filesystem::path folder =
      typed.empty() ? std::filesystem::path() : folderPath(batch::templatePathForWord(typed)).parent_path();
  return folder.empty() ? folderPath(view_.documentsFolder()) : folder;
}

void MainForm::Label11Click() {
  // The default folder may not be there yet: the shell would open nothing.
  const std::u16string folder = pdfFolder();
  batch::preparePdfFolder(folderPath(folder));
  view_.openLink(folder);
}

void MainForm::ComboBox1Change() { showOutput(); }

void MainForm::choiceChanged(ControlId control) {
  if (control == ControlId::ComboBox1) guarded([this] { ComboBox1Change(); });
}

bool MainForm::pdfFilesChosen() {
  return view_.selectedItem(ControlId::ComboBox1) == static_cast<int>(OutputItem::PdfFiles);
}

std::u16string MainForm::pdfFolder() { return pdfFolder_ ? *pdfFolder_ : defaultPdfFolder(view_.documentsFolder()); }

void MainForm::showOutput() {
  const bool shown = pdfFilesChosen();
  if (shown) {
    const auto width = [this](std::u16string_view text) { return view_.textWidth(ControlId::Label10, text); };
    view_.setText(ControlId::Label10, shortenedInTheMiddle(kPdfFolderCaption, pdfFolder(),
                                                           control(ControlId::Label10).bounds.width, width));
  }
  view_.setVisible(ControlId::Label10, shown);
  view_.setVisible(ControlId::Label11, shown);
}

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
    case ControlId::Button6: guarded([this] { Button6Click(); }); break;
    case ControlId::Label11: guarded([this] { Label11Click(); }); break;
    case ControlId::Button7: guarded([this] { Button7Click(); }); break;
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
