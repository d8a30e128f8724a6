#include "wordserver/printers/PdfFolderPrinter.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "base/Utf.h"
#include "files/CopyFileNames.h"
#include "files/FileErrorText.h"
#include "files/ScratchFiles.h"
#include "files/UniqueFd.h"
#include "wordauto/automation/AutomationError.h"

namespace wordserver {

namespace fs = std::filesystem;
using automation::AutomationError;
using files::fileErrorText;
using files::UniqueFd;

namespace {

std::u16string inQuotes(const fs::path& path) { return u"“" + base::fromUtf8(path.string()) + u"”"; }

AutomationError folderError(const char16_t* what, const fs::path& folder, const std::u16string& reason) {
  return AutomationError::serverException(what + inQuotes(folder) + u"：" + reason);
}

AutomationError writeError(const fs::path& folder, const std::u16string& reason) {
  return folderError(u"无法写入 PDF 文件夹", folder, reason);
}

std::string stemOf(const std::u16string& documentName) {
  std::string stem = fs::path(base::toUtf8(documentName)).filename().stem().string();
  return stem.empty() ? "文档" : stem;
}

std::string numberedName(const std::string& stem, std::uint64_t number) {
  char digits[24];
  std::snprintf(digits, sizeof digits, "%04llu", static_cast<unsigned long long>(number));
  return stem + "-" + digits + ".pdf";
}

// The number in a name this printer writes for the stem; others' names do not count.
std::optional<std::uint64_t> numberIn(std::string_view name, const std::string& stem) {
  constexpr std::string_view kSuffix = ".pdf";
  if (name.size() <= stem.size() + 1 + kSuffix.size() || !name.starts_with(stem) || name[stem.size()] != '-' ||
      !name.ends_with(kSuffix)) {
    return std::nullopt;
  }
  const std::string_view digits = name.substr(stem.size() + 1, name.size() - stem.size() - 1 - kSuffix.size());
  if (digits.size() < 4 || (digits.size() > 4 && digits.front() == '0') ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::uint64_t number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return number;
}

std::uint64_t highestNumber(const fs::path& folder, const std::string& stem) {
  std::uint64_t highest = 0;
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    if (const auto number = numberIn(entry->path().filename().native(), stem)) {
      highest = std::max(highest, *number);
    }
  }
  if (error) throw writeError(folder, fileErrorText(error.value()));
  return highest;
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

}  // namespace

PdfFolderPrinter::PdfFolderPrinter(fs::path folder) : folder_(std::move(folder)) {}

void PdfFolderPrinter::print(const fs::path& pdf, const std::u16string& documentName, const std::u16string& copyTitle) {
  // Opened first, so an unreadable source does not leave an empty file behind.
  const UniqueFd source(::open(pdf.c_str(), O_RDONLY | O_CLOEXEC));
  if (!source) throw writeError(folder_, u"无法读取" + inQuotes(pdf) + u"：" + fileErrorText(errno));

  std::error_code error;
  fs::create_directories(folder_, error);
  if (error) throw folderError(u"无法创建 PDF 文件夹", folder_, fileErrorText(error.value()));
  if (!sweptParts_) {
    files::removeDeadPartFiles(folder_);
    sweptParts_ = true;
  }

  // The copy is written whole under a name of its own and only then given its number: a
  // numbered file is complete or absent, whenever the run is killed.
  fs::path partPath;
  try {
    partPath = files::createPartFile(folder_, u"");
  } catch (const fs::filesystem_error& failed) {
    throw writeError(folder_, fileErrorText(failed.code().value()));
  }
  const files::ScratchFile part(partPath);
  UniqueFd copy(::open(part.path().c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC));
  if (!copy) throw writeError(folder_, fileErrorText(errno));

  char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(source.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw writeError(folder_, u"无法读取" + inQuotes(pdf) + u"：" + fileErrorText(errno));
    }
    if (got == 0) break;
    if (const int failed = writeAll(copy.get(), buffer, static_cast<std::size_t>(got))) {
      throw writeError(folder_, fileErrorText(failed));
    }
  }
  if (const int failed = files::closeReporting(copy)) throw writeError(folder_, fileErrorText(failed));

  try {
    if (!copyTitle.empty()) {
      // The client's stem ("0001-张三") names the copy; printed again, it gets " (2)".
      files::publishCopy(part.path(), copyTitle, u".pdf");
      return;
    }
    const std::string stem = stemOf(documentName);
    // The folder is read for a document's first copy, and again only when another printer took
    // the next number: reading thousands of copies for every page would slow each page of a long run.
    auto known = lastNumbers_.find(stem);
    if (known == lastNumbers_.end()) known = lastNumbers_.emplace(stem, highestNumber(folder_, stem)).first;
    for (std::uint64_t number = known->second + 1;;) {
      // Taking a name is atomic: whoever got it first keeps it, the other moves on.
      if (files::publishAs(part.path(), folder_ / numberedName(stem, number))) {
        known->second = number;
        return;  // the part's own name is gone with it
      }
      number = std::max(number + 1, highestNumber(folder_, stem) + 1);
    }
  } catch (const fs::filesystem_error& failed) {
    throw writeError(folder_, fileErrorText(failed.code().value()));
  }
}

}  // namespace wordserver
