#include "files/TempFolder.h"

#include <cerrno>
#include <random>
#include <string>
#include <system_error>

#include "base/Failure.h"
#include "base/Utf.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <stdlib.h>

#include "files/FileErrorText.h"
#endif

namespace files {

namespace {

[[noreturn]] void cannotCreate(const std::filesystem::path& where, const std::u16string& reason) {
  throw base::Failure(u"无法创建临时文件夹“" + base::fromUtf8(where.string()) + u"”：" + reason);
}

}  // namespace

#ifdef _WIN32

// The user's temporary folder is the user's own already; the name only has to be new.
TempFolder::TempFolder(std::string_view prefix) {
  std::random_device random;
  const auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0;; ++attempt) {
    const auto candidate =
        base / (std::string(prefix) + "-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(random()));
    std::error_code error;
    if (std::filesystem::create_directory(candidate, error)) {
      path_ = candidate;
      return;
    }
    if (error || attempt == 100) cannotCreate(candidate, base::fromUtf8(error.message()));
  }
}

#else

TempFolder::TempFolder(std::string_view prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  // mkdtemp makes the folder with mode 0700.
  if (!mkdtemp(pattern.data())) cannotCreate(pattern, fileErrorText(errno));
  path_ = pattern;
}

#endif

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace files
