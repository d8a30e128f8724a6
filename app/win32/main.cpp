// BatchPrint.exe: the window in native Win32 controls, and nothing else. It reads no command line.

#include <windows.h>

#include "app/form/ErrorBoxText.h"
#include "app/win32/Win32Form.h"
#include "base/Failure.h"
#include "base/WideText.h"
#include "wordauto/automation/com/Apartment.h"
#include "wordauto/automation/com/MessageFilter.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  try {
    // The Word connection is made on this thread, in a single-threaded apartment; Word turns calls
    // away while it is busy, and the filter retries them for a while.
    const automation::com::Apartment apartment;
    const automation::com::MessageFilterRegistration retryWhileBusy;
    win32::TForm1 form(instance, true);
    form.show(showCommand);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) form.dispatch(msg);
    return static_cast<int>(msg.wParam);
  } catch (...) {
    // No window to carry on with: the standard box says why, and the program ends.
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring text = base::wide(form::errorBoxText(base::describeCurrentException()));
    const std::wstring caption = base::wide(form::applicationTitleFor(base::utf16(path)));
    MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONSTOP);
    return 1;
  }
}
