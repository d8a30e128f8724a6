/*
 * Asks the user for a file or a folder through the system's dialogs and looks up the Documents
 * folder. Text is converted to wide strings held in locals while a dialog reads them, and paths
 * come back as UTF-16. In the folder dialog one HRESULT runs through the steps, each skipped once
 * an earlier one has failed. Cancelling gives an empty optional; a failure there or in the
 * Documents lookup is thrown with the system's message.
 */
#include "app/win32/FileDialog.h"

#include <commdlg.h>
// after windows.h, whose types they use
#include <shlobj.h>
#include <shobjidl.h>

#include <vector>

#include "base/Failure.h"
#include "base/UniqueHandle.h"
#include "base/WideText.h"
#include "wordauto/automation/AutomationError.h"
#include "wordauto/automation/com/ComOwners.h"

namespace win32 {

namespace {

// "word文档\0*.doc;*.docx\0\0": description and patterns, each ended by a null.
std::wstring filterText(const form::FileFilter& filter) {
  std::wstring text = base::wide(filter.description);
  // Pushed as a character: appending the literal L"\0" would add nothing, as it reads as an empty
  // string.
  text.push_back(L'\0');
  for (std::size_t i = 0; i < filter.patterns.size(); ++i) {
    if (i > 0) text.push_back(L';');
    text += base::wide(filter.patterns[i]);
  }
  text.push_back(L'\0');
  return text;  // the string's own terminator ends the list
}

// Text the shell allocated with CoTaskMemAlloc.
void freeTaskMemory(PWSTR text) { CoTaskMemFree(text); }
using ShellText = base::UniqueHandle<PWSTR, freeTaskMemory>;

base::Failure folderDialogFailure(HRESULT result) {
  return base::Failure(u"无法打开选择文件夹的对话框（" + automation::systemMessage(static_cast<std::uint32_t>(result)) +
                       u"）");
}

}  // namespace

std::optional<std::u16string> chooseFile(HWND owner, const form::FileFilter& filter) {
  // Kept in a local because the structure holds only a pointer into it, which must stay valid
  // until the dialog closes.
  const std::wstring filters = filterText(filter);
  std::vector<wchar_t> file(32768, L'\0');  // room for a long path
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filters.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  // Counted in characters, not bytes. The buffer starts with a null, so no file name is filled in
  // beforehand.
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
  if (!GetOpenFileNameW(&dialog)) return std::nullopt;
  return base::utf16(file.data());
}

std::optional<std::u16string> chooseFolder(HWND owner, std::u16string_view title, const std::u16string& start) {
  using automation::com::ComPtr;
  ComPtr<IFileOpenDialog> dialog;
  HRESULT result =
      CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog, dialog.putVoid());
  FILEOPENDIALOGOPTIONS options = 0;
  // Read first and added to below, since SetOptions replaces the whole set and would drop the
  // defaults.
  if (SUCCEEDED(result)) result = dialog->GetOptions(&options);
  if (SUCCEEDED(result))
    result = dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
  const std::wstring caption = base::wide(title);
  if (SUCCEEDED(result)) result = dialog->SetTitle(caption.c_str());
  if (FAILED(result)) throw folderDialogFailure(result);
  // A start that is not there (yet) leaves the dialog where it would open anyway.
  const std::wstring startPath = base::wide(start);
  ComPtr<IShellItem> startFolder;
  if (!startPath.empty() &&
      SUCCEEDED(SHCreateItemFromParsingName(startPath.c_str(), nullptr, IID_IShellItem, startFolder.putVoid()))) {
    dialog->SetFolder(startFolder.get());
  }
  result = dialog->Show(owner);
  // Tested before FAILED: cancelling is a failure code too and would otherwise be thrown as an
  // error.
  if (result == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return std::nullopt;
  ComPtr<IShellItem> chosen;
  ShellText path;
  if (SUCCEEDED(result)) result = dialog->GetResult(chosen.put());
  if (SUCCEEDED(result)) result = chosen->GetDisplayName(SIGDN_FILESYSPATH, path.put());
  if (FAILED(result)) throw folderDialogFailure(result);
  return base::utf16(path.get());
}

std::u16string documentsFolder() {
  ShellText path;
  const HRESULT result = SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_DEFAULT, nullptr, path.put());
  if (FAILED(result)) {
    throw base::Failure(u"找不到“文档”文件夹（" + automation::systemMessage(static_cast<std::uint32_t>(result)) +
                        u"）");
  }
  return base::utf16(path.get());
}

}  // namespace win32
