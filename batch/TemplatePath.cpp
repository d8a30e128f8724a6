#include "batch/TemplatePath.h"

#include <filesystem>
#include <system_error>

namespace batch {

std::u16string templatePathForWord(const std::u16string& typed) {
#ifdef _WIN32
  std::u16string path = typed;
  if (path.size() >= 2 && path.front() == u'"' && path.back() == u'"') path = path.substr(1, path.size() - 2);
  if (path.empty()) return path;
  std::error_code failed;
  std::filesystem::path full = std::filesystem::absolute(std::wstring(path.begin(), path.end()), failed);
  if (failed) return path;  // Word says what is wrong with it
  const std::wstring text = full.make_preferred().wstring();
  return {text.begin(), text.end()};
#else
  return typed;
#endif
}

}  // namespace batch
