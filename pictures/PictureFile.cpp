#include "pictures/PictureFile.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include "base/Failure.h"
#include "base/ScopeExit.h"
#include "base/UniqueHandle.h"
#include "base/Utf.h"
#include "files/FileErrorText.h"
#include "files/NativePath.h"
#include "pictures/PictureLimits.h"

namespace pictures {

namespace fs = std::filesystem;

namespace {

void closeFile(std::FILE* file) { std::fclose(file); }
using File = base::UniqueHandle<std::FILE*, closeFile>;

// Not inherited by the office or a printer the run starts meanwhile.
File openFile(const fs::path& path, bool writing) {
#ifdef _WIN32
  return File(_wfopen(path.c_str(), writing ? L"wbN" : L"rbN"));
#else
  return File(std::fopen(path.c_str(), writing ? "wbe" : "rbe"));
#endif
}

constexpr std::uint64_t kMegabyte = 1024 * 1024;

// Rounded up, so that a file just over the limit does not read as the limit itself.
std::u16string megabytes(std::uint64_t bytes) {
  const std::uint64_t tenths = (bytes * 10 + kMegabyte - 1) / kMegabyte;
  return base::fromUtf8(std::to_string(tenths / 10) + "." + std::to_string(tenths % 10));
}

[[noreturn]] void tooLarge(std::uint64_t bytes) {
  throw base::Failure(u"文件太大（" + megabytes(bytes) + u" MB，最多 " +
                      base::fromUtf8(std::to_string(kMaxFileBytes / kMegabyte)) + u" MB），请先把图片缩小或压缩");
}

[[noreturn]] void unreadable(const std::u16string& reason) { throw base::Failure(u"无法读取（" + reason + u"）"); }

// In the words of the other file errors where the system's code has an errno of its own.
std::u16string reasonOf(const std::error_code& error) {
  const std::error_condition condition = error.default_error_condition();
  if (condition.category() == std::generic_category()) return files::fileErrorText(condition.value());
  return base::fromUtf8(error.message());
}

}  // namespace

std::vector<std::uint8_t> readPictureFile(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (status.type() == fs::file_type::not_found) throw base::Failure(u"找不到这个文件");
  if (error) unreadable(reasonOf(error));
  if (status.type() == fs::file_type::directory) throw base::Failure(u"这是一个文件夹，不是图片");
  // A pipe or a device could keep the read waiting for ever.
  if (status.type() != fs::file_type::regular) throw base::Failure(u"这不是普通的文件，不是图片");
  const std::uint64_t size = fs::file_size(path, error);
  if (error) unreadable(reasonOf(error));
  if (size == 0) throw base::Failure(u"文件是空的，不是图片");
  if (size > kMaxFileBytes) tooLarge(size);

  const File file = openFile(path, false);
  if (!file) unreadable(files::fileErrorText(errno));
  // One byte more than the limit tells a file that grew since it was measured.
  std::vector<std::uint8_t> bytes(size + 1);
  const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file.get());
  if (std::ferror(file.get())) unreadable(files::fileErrorText(EIO));
  if (got > kMaxFileBytes) tooLarge(got);
  if (got == 0) throw base::Failure(u"文件是空的，不是图片");
  bytes.resize(got);
  return bytes;
}

void writeCopyFile(const fs::path& path, std::span<const std::uint8_t> bytes) {
  const auto cannotWrite = [&](int error) {
    throw base::Failure(u"无法写入图片的副本“" + files::pathText(path) + u"”（" + files::fileErrorText(error) + u"）");
  };
  File file = openFile(path, true);
  if (!file) cannotWrite(errno);
  auto removeUnfinished = base::scopeExit([&] {
    std::error_code ignored;
    fs::remove(path, ignored);
  });
  errno = 0;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
  const int writeError = errno != 0 ? errno : EIO;
  // A full disk may show only when the buffer goes out.
  if (std::fclose(file.release()) != 0) cannotWrite(errno);
  if (!written) cannotWrite(writeError);
  removeUnfinished.release();
}

}  // namespace pictures
