#pragma once
// The command line as Windows holds it, in UTF-16, and paths as Word must be given them.

#include <string>
#include <vector>

namespace cli {

// The arguments after the program's name, each in UTF-8 for the options, split by the system's
// own rules (CommandLineToArgvW).
std::vector<std::string> commandLineArguments(const wchar_t* commandLine);

// The path made absolute against the current folder: Word would resolve a relative one against
// its own. Empty stays empty; a path the system cannot complete is left as it is, for Word to
// refuse.
std::u16string absolutePath(const std::u16string& path);

}  // namespace cli
