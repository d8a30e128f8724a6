#pragma once
// What goes with a target handed to the shell.

#include <string>
#include <string_view>

namespace form {

// The working folder handed along: target up to and including its last "\" or ":", whichever
// comes later; empty when it has neither ("https://x.org/a" → "https:").
std::u16string shellWorkingDirectory(std::u16string_view target);

}  // namespace form
