#include "app/win32/FileDialog.h"

#include <commdlg.h>

#include <vector>

#include "base/WideText.h"

namespace win32 {

namespace {

// "word文档\0*.doc;*.docx\0\0": description and patterns, each ended by a null.
std::wstring filterText(const form::FileFilter& filter) {
  std::wstring text = base::wide(filter.description);
  text.push_back(L'\0');
  for (std::size_t i = 0; i < filter.patterns.size(); ++i) {
    if (i > 0) text.push_back(L';');
    text += base::wide(filter.patterns[i]);
  }
  text.push_back(L'\0');
  return text;  // the string's own terminator ends the list
}

}  // namespace

std::optional<std::u16string> chooseFile(HWND owner, const form::FileFilter& filter) {
  const std::wstring filters = filterText(filter);
  std::vector<wchar_t> file(32768, L'\0');  // room for a long path
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filters.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
  if (!GetOpenFileNameW(&dialog)) return std::nullopt;
  return base::utf16(file.data());
}

}  // namespace win32
