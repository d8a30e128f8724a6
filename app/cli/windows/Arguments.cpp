#include "app/cli/windows/Arguments.h"

#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include "base/UniqueHandle.h"
#include "base/Utf.h"
#include "base/WideText.h"

namespace cli {

namespace {

void freeArgumentList(wchar_t** list) { LocalFree(list); }
using ArgumentList = base::UniqueHandle<wchar_t**, freeArgumentList>;


}  // namespace

std::vector<std::string> commandLineArguments(const wchar_t* commandLine) {
  int count = 0;
  const ArgumentList list(CommandLineToArgvW(commandLine, &count));
  std::vector<std::string> arguments;
  for (int i = 1; list && i < count; ++i) arguments.push_back(base::toUtf8(base::utf16(list.get()[i])));
  return arguments;
}

}  // namespace cli
