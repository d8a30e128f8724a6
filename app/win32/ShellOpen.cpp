/*
 * Converts the UTF-16 texts to wide strings and passes them to ShellExecuteW without a verb, which
 * selects the default action.
 */
#include "app/win32/ShellOpen.h"

#include <windows.h>
// after windows.h, whose types it uses
#include <shellapi.h>

#include "app/form/ShellTarget.h"
#include "base/WideText.h"

namespace win32 {

bool shellOpen(const std::u16string& target, const std::u16string& parameters) {
  const std::wstring file = base::wide(target);
  const std::wstring arguments = base::wide(parameters);
  const std::wstring folder = base::wide(form::shellWorkingDirectory(target));
  const HINSTANCE result =
      ShellExecuteW(GetActiveWindow(), nullptr, file.c_str(), arguments.c_str(), folder.c_str(), SW_SHOWNORMAL);
  // ShellExecuteW signals success by a value above 32; lower ones are error codes.
  return reinterpret_cast<UINT_PTR>(result) > 32;
}

}  // namespace win32
