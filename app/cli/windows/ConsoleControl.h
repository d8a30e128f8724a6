#pragma once
// The console's control events as the print run's stop request, while a ConsoleControl lives:
// - Ctrl+C or Ctrl+Break asks the run to stop after the current name; a second one is left to
//   the system, which ends the program at once;
// - closing the console window, logging off or shutting down asks the same, then holds back the
//   system's ending of the program until runEnded (Word closed and quit), or until the system
//   stops waiting, after about five seconds.
// One at a time: the system's handler is one plain function.

#include <windows.h>

#include <atomic>

namespace cli {

class ConsoleControl {
 public:
  ConsoleControl();
  ConsoleControl(const ConsoleControl&) = delete;
  ConsoleControl& operator=(const ConsoleControl&) = delete;
  ~ConsoleControl();

  const std::atomic<bool>& stopRequested() const;
  void runEnded();

  // What the registered handler does with one event; TRUE when it handled it.
  static BOOL WINAPI handle(DWORD event);
};

}  // namespace cli
