// BatchPrint.exe: the window in native Win32 controls, and nothing else. It reads no command line.

#include <windows.h>

#include "Win32Form.h"
#include "automation/com/Apartment.h"
#include "automation/com/MessageFilter.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  // The Word connection is made on this thread, in a single-threaded apartment; Word turns calls
  // away while it is busy, and the filter retries them for a while.
  const automation::com::Apartment apartment;
  const automation::com::MessageFilterRegistration retryWhileBusy;
  win32::TForm1 form(instance, true);
  form.show(showCommand);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) form.dispatch(msg);
  return static_cast<int>(msg.wParam);
}
