#pragma once
// The text rules of the print run: trimming names, reading numbers from the boxes, and the
// full stop the error box adds.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Failure.h"

namespace batch {

class ConversionError : public base::Failure {
 public:
  using Failure::Failure;
};

// Removes every leading and trailing character up to U+0020 (spaces and control characters);
// other white space, such as U+3000 and U+00A0, stays.
std::u16string trimText(std::u16string_view text);

// The name a line of the list holds: the line trimmed, or empty (a blank line) when what is left
// consists only of space separators such as U+3000 and U+00A0 (with tabs or other characters up
// to U+0020 between them), which would print a blank copy.
// Spaces inside or around a real name stay part of it.
std::u16string nameOf(std::u16string_view line);

// A line's fields, as a paste of spreadsheet columns gives them: split at every tab, each taken
// as nameOf takes a line (a field of only white space is empty).
std::vector<std::u16string> fieldsOf(std::u16string_view line);

// Leading spaces, one optional sign, then decimal digits within the 32-bit range, or a
// hexadecimal prefix ("$", "x", "X", "0x", "0X") and at most eight significant hexadecimal
// digits taken as a signed 32-bit pattern. Anything else throws ConversionError
// "''text'' is not a valid integer value".
std::int32_t toInteger(std::u16string_view text);

// The error box's rule: a full stop is added when the last character's code is above ".".
std::u16string withFullStop(std::u16string text);

}  // namespace batch
