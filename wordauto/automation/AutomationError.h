#pragma once
// Failures of late-bound calls, with the texts that a COM client shows for them.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/Failure.h"
#include "wordauto/automation/Status.h"

namespace automation {

class AutomationError : public base::Failure {
 public:
  // "Method 'name' not supported by automation object"
  static AutomationError unknownMember(std::u16string_view member);
  // An exception the server reported: its description, trimmed of trailing blanks, control
  // characters and full stops; without a description, the status text instead. The servers of
  // this project raise theirs the same way, in Chinese.
  static AutomationError serverException(std::u16string_view description, std::uint32_t code = status::kException);
  // A failing status with no description: the system's message, else "OLE error %.8x".
  static AutomationError failedStatus(std::uint32_t code);
  // Any operation on a value that holds no object.
  static AutomationError invalidVariantOperation();
  // A value that cannot be read as the type asked for.
  static AutomationError invalidTypeConversion();
  // Creation from a programmatic identifier failed with the given status.
  static AutomationError creationFailed(std::uint32_t code, std::u16string_view progId);

  std::uint32_t code() const noexcept { return code_; }
  // The text is the server's own description, not the system's words for the status.
  bool hasServerDescription() const noexcept { return described_; }

 private:
  AutomationError(std::u16string text, std::uint32_t code, bool described = false);
  std::uint32_t code_;
  bool described_;
};

// What the failure being handled tells of its status; only from inside a catch block. Any other
// exception has no status and no description of a server's own.
struct FailureStatus {
  std::uint32_t code = 0;
  bool described = false;
};
FailureStatus currentFailureStatus();

// Text as clean lines: line breaks of every kind (CR, CR LF, LF, vertical tab) become one LF, each
// line loses the blanks and control characters around it, and empty lines go.
std::u16string cleanLines(std::u16string_view text);

// A server's exception description as clean lines: line breaks of every kind (CR, CR LF, LF,
// vertical tab) become one LF, each line loses the blanks and control characters around it,
// empty lines go, and the end loses its full stops, as a COM client trims it.
std::u16string trimServerDescription(std::u16string_view description);

// The system's message for a status code, empty when it has none.
std::u16string systemMessage(std::uint32_t code);

}  // namespace automation
