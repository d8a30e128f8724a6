#include "app/cli/windows/ConsoleControl.h"

#include <stdexcept>

namespace cli {

namespace {

std::atomic<bool> stop{false};
HANDLE ended = nullptr;  // set once the run has ended

}  // namespace

ConsoleControl::ConsoleControl() {
  if (ended) throw std::logic_error("one ConsoleControl at a time");
  ended = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  stop = false;
  SetConsoleCtrlHandler(handle, TRUE);
}

ConsoleControl::~ConsoleControl() {
  SetConsoleCtrlHandler(handle, FALSE);
  CloseHandle(ended);
  ended = nullptr;
}

const std::atomic<bool>& ConsoleControl::stopRequested() const { return stop; }

void ConsoleControl::runEnded() { SetEvent(ended); }

BOOL WINAPI ConsoleControl::handle(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT: return !stop.exchange(true);
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      // The system ends the program as soon as this returns: first let the run close Word.
      stop = true;
      WaitForSingleObject(ended, INFINITE);
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace cli
