// Document.ExportAsFixedFormat's file: the office exports into the run's private folder, and the
// bytes are then copied to where the caller asked. The office never sees the caller's path.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "base/ScopeExit.h"
#include "base/Utf.h"
#include "files/CopyFileNames.h"
#include "files/DescriptorCopy.h"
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
  // A hidden file beside the target, so that renaming it over the target cannot cross a file system.
  fs::path partPath;
  try {
    partPath = files::createPartFile(target.parent_path(), u"");
  } catch (const fs::filesystem_error& failed) {
    throw notExported(path, failed.code().value());
  }
  const files::ScratchFile part(partPath);
  UniqueFd copy(::open(part.path().c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC));
  if (!copy) throw notExported(path, errno);
  bool readFailed = false;
  if (const int failed = files::copyAll(source.get(), copy.get(), readFailed)) throw notExported(path, failed);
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
  moveWhenDue();
  const auto pdf = office_->folder().pages() / "export.pdf";
  const auto removePage = base::scopeExit([&pdf] {
    std::error_code ignored;
    fs::remove(pdf, ignored);
  });
  storePdf(*document, pdf);
  putInPlace(pdf, target, path);
}

}  // namespace wordserver
