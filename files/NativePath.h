#pragma once
// A path from the core's UTF-16 text and back: Windows' names are UTF-16 already, Linux's are the UTF-8
// bytes. Text with a lone surrogate has no path on Windows (filesystem_error).

#include <filesystem>
#include <string>

#include "base/Utf.h"

namespace files {

inline std::filesystem::path nativePath(const std::u16string& text) {
#ifdef _WIN32
  return std::filesystem::path(text);
#else
  return std::filesystem::path(base::toUtf8(text));
#endif
}

// The path's name as the core's UTF-16 text, the other way.
inline std::u16string pathText(const std::filesystem::path& path) {
#ifdef _WIN32
  return path.u16string();
#else
  return base::fromUtf8(path.string());
#endif
}

}  // namespace files
