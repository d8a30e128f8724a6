#pragma once
// The command line as Windows holds it, in UTF-16.

#include <string>
#include <vector>

namespace cli {

// The arguments after the program's name, each in UTF-8 for the options, split by the system's
// own rules (CommandLineToArgvW).
std::vector<std::string> commandLineArguments(const wchar_t* commandLine);

}  // namespace cli
