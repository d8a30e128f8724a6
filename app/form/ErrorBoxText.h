#pragma once
// What the standard error box says: its caption, the application title, and its text.

#include <string>
#include <string_view>

namespace form {

// The title derived from an executable's path: the file name without its folder (after the last
// "\" or "/"), cut before its first ".", every character after the first in lower case
// ("PrintTool.Beta.EXE" → "Printtool").
std::u16string applicationTitleFor(std::u16string_view executablePath);

// The failure's message with a full stop added when its last character's code is above ".".
std::u16string errorBoxText(std::u16string message);

}  // namespace form
