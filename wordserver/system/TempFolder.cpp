/*
 * Makes a uniquely named temporary folder that lasts as long as its object.
 */
#include "system/TempFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace wordserver {

TempFolder::TempFolder(std::string_view prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  // mkdtemp makes the folder with mode 0700.
  if (!mkdtemp(pattern.data())) {
    throw std::filesystem::filesystem_error("cannot create a private temporary folder", pattern,
                                            std::error_code(errno, std::generic_category()));
  }
  // mkdtemp has replaced the X's in place, so pattern now holds the real name.
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // With an error_code, a failed removal does not throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace wordserver
