// Document.ExportAsFixedFormat's file: the office exports into the run's private folder, and the
// bytes are then copied to where the caller asked. The office never sees the caller's path.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "base/ScopeExit.h"
#include "base/Utf.h"
#include "files/FileErrorText.h"
#include "files/ScratchFiles.h"
#include "files/UniqueFd.h"
#include "wordserver/model/ModelObject.h"
#include "wordserver/model/WordSession.h"

namespace wordserver {

namespace fs = std::filesystem;
using files::UniqueFd;

namespace {

AutomationError notExported(const std::u16string& path, int error) {
  return AutomationError::serverException(u"无法导出 PDF 文件" + inQuotes(path) + u"：" + files::fileErrorText(error),
                                          status::word::kCommandFailed);
}

// 0 or the errno; short writes are carried on from where they stopped.
int writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return ENOSPC;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

// 0 or the errno.
int copyAll(int from, int to) {
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(from, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (got == 0) return 0;
    if (const int failed = writeAll(to, buffer, static_cast<std::size_t>(got))) return failed;
  }
}

// A hidden file beside the target, so that renaming it over the target cannot cross a file
// system; its mode follows the umask like any file the user makes.
UniqueFd createPart(const fs::path& folder, fs::path& path) {
  std::random_device random;
  for (int attempt = 0;; ++attempt) {
    path = folder / (".batchprint-" + std::to_string(getpid()) + "-" + std::to_string(random()) + ".part");
    UniqueFd part(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (part || errno != EEXIST || attempt == 100) return part;
  }
}

// The finished PDF copied to target; path is the caller's own text for the messages.
void putInPlace(const fs::path& pdf, const fs::path& target, const std::u16string& path) {
  // A file there is replaced as Word replaces it, but not one the user may not write to.
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode)) throw notExported(path, EISDIR);
    if (::access(target.c_str(), W_OK) != 0) throw notExported(path, errno);
  }
  const UniqueFd source(::open(pdf.c_str(), O_RDONLY | O_CLOEXEC));
  if (!source) throw notExported(path, errno);
  fs::path partPath;
  UniqueFd copy = createPart(target.parent_path(), partPath);
  if (!copy) throw notExported(path, errno);
  const files::ScratchFile part(partPath);
  if (const int failed = copyAll(source.get(), copy.get())) throw notExported(path, failed);
  if (const int failed = files::closeReporting(copy)) throw notExported(path, failed);
  if (std::rename(partPath.c_str(), target.c_str()) != 0) throw notExported(path, errno);
}

}  // namespace

void WordSession::exportPdf(const std::shared_ptr<OpenDocument>& document, const std::u16string& path) {
  requireRunning();
  requireOpen(*document);
  std::error_code error;
  const fs::path target = path.find(u'\0') == std::u16string::npos ? fs::absolute(base::toUtf8(path), error) : "";
  if (target.empty() || error || !target.has_filename()) {
    throw AutomationError::serverException(inQuotes(path) + u"不是有效的文件名", status::word::kCommandFailed);
  }
  const auto pdf = office_->folder().pages() / "export.pdf";
  const auto removePage = base::scopeExit([&pdf] {
    std::error_code ignored;
    fs::remove(pdf, ignored);
  });
  storePdf(*document, pdf);
  putInPlace(pdf, target, path);
  moveWhenDue();
}

}  // namespace wordserver
