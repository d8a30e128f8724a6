#pragma once
// A folder private to the user (mode 0700) that is removed with everything in it when its owner
// goes.

#include <filesystem>
#include <string_view>

namespace files {

class TempFolder {
 public:
  // Created under $TMPDIR (or /tmp; on Windows the user's temporary folder) with a name starting
  // with prefix; throws base::Failure, in Chinese, when it cannot be made.
  explicit TempFolder(std::string_view prefix);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace files
