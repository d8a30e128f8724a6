#include "Arguments.h"

#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include "automation/UniqueHandle.h"
#include "automation/Utf.h"

namespace cli {

namespace {

void freeArgumentList(wchar_t** list) { LocalFree(list); }
using ArgumentList = automation::UniqueHandle<wchar_t**, freeArgumentList>;

std::u16string u16(const wchar_t* text) { return reinterpret_cast<const char16_t*>(text); }

}  // namespace

std::vector<std::string> commandLineArguments(const wchar_t* commandLine) {
  int count = 0;
  const ArgumentList list(CommandLineToArgvW(commandLine, &count));
  std::vector<std::string> arguments;
  for (int i = 1; list && i < count; ++i) arguments.push_back(automation::toUtf8(u16(list.get()[i])));
  return arguments;
}

}  // namespace cli
