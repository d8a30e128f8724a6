#include "wordserver/model/FolderSpace.h"

#include <sys/statvfs.h>

#include "base/Utf.h"

namespace wordserver {

std::u16string temporaryFolderText(const std::filesystem::path& folder) {
  return u"临时文件夹“" + base::fromUtf8(folder.string()) + u"”";
}

bool lowOnSpace(const std::filesystem::path& folder) {
  struct statvfs space {};
  return statvfs(folder.c_str(), &space) == 0 &&
         static_cast<unsigned long long>(space.f_bavail) * space.f_frsize < 16ULL * 1024 * 1024;
}

}  // namespace wordserver
