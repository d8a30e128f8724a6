#include "files/CopyFileNames.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

#include "base/Utf.h"
#include "files/InvisibleCharacters.h"
#include "files/NativePath.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>
#endif

namespace files {

namespace fs = std::filesystem;

namespace {

using base::codePoint;
using base::isHighSurrogate;
using base::isLowSurrogate;

bool isForbidden(char16_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) ||
         std::u16string_view(u"\\/:*?\"<>|").find(c) != std::u16string_view::npos;
}

char16_t upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

// Windows opens the device instead of the file for these, whatever follows the name.
bool isDeviceName(std::u16string_view base) {
  std::u16string name;
  for (const char16_t c : base) name += upper(c);
  if (name == u"CON" || name == u"PRN" || name == u"AUX" || name == u"NUL") return true;
  return name.size() == 4 && (name.starts_with(u"COM") || name.starts_with(u"LPT")) && name[3] >= u'1' &&
         name[3] <= u'9';
}

// The end of a name, after the rest of its cleaning or a cut: no trailing spaces and dots, which
// Windows drops, and no device name before the first dot and the spaces before it.
std::u16string finishName(std::u16string name) {
  while (!name.empty() && (name.back() == u' ' || name.back() == u'.')) name.pop_back();
  std::size_t base = std::min(name.find(u'.'), name.size());
  while (base > 0 && name[base - 1] == u' ') --base;
  if (base > 0 && isDeviceName(std::u16string_view(name).substr(0, base))) name.insert(base, u"_");
  return name;
}

// A lone surrogate is no character: no UTF-8 for Linux, no path for Windows. Invisible characters
// go before the trimming, so that none keeps a space, a dot or a device name from being seen.
std::u16string cleanName(std::u16string_view name) {
  std::u16string clean;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (isHighSurrogate(name[i]) && i + 1 < name.size() && isLowSurrogate(name[i + 1])) {
      if (!isInvisible(codePoint(name[i], name[i + 1]))) clean += name.substr(i, 2);
      ++i;
    } else if (isForbidden(name[i]) || isHighSurrogate(name[i]) || isLowSurrogate(name[i])) {
      clean += u'_';
    } else if (!isInvisible(name[i])) {
      clean += name[i];
    }
  }
  clean.erase(0, clean.find_first_not_of(u' '));
  return finishName(std::move(clean));
}

bool fits(std::u16string_view fileName, std::size_t room) {
  return fileName.size() <= std::min(room, kNameLimit) && base::toUtf8(fileName).size() <= kNameLimit;
}

// The end of the first count units, or one unit less where that would split a surrogate pair.
std::size_t characterBoundary(std::u16string_view text, std::size_t count) {
  if (count >= text.size()) return text.size();
  return count > 0 && isLowSurrogate(text[count]) && isHighSurrogate(text[count - 1]) ? count - 1 : count;
}

std::u16string digitsOf(std::int64_t number) { return base::fromUtf8(std::to_string(number)); }

[[noreturn]] void cannotPublish(const fs::path& finished, const fs::path& target, int error) {
  throw fs::filesystem_error("无法给副本取名", finished, target, std::error_code(error, std::system_category()));
}

}  // namespace

int copyNumberWidth(std::int64_t lastNumber) {
  return std::max(4, static_cast<int>(std::to_string(std::max<std::int64_t>(lastNumber, 0)).size()));
}

std::u16string copyStem(std::int64_t number, int width, const std::u16string& name) {
  std::u16string stem = digitsOf(number);
  if (stem.size() < static_cast<std::size_t>(width)) stem.insert(0, width - stem.size(), u'0');
  const std::u16string clean = cleanName(name);
  return clean.empty() ? stem : stem + u"-" + clean;
}

std::u16string copyFileName(const std::u16string& stem, int attempt, const std::u16string& extension,
                            std::size_t room) {
  // The leading "0001-" is kept whole; only the name after it is cut. The name is cleaned again,
  // which changes nothing of a stem copyStem made, so that no stem can reach outside the folder.
  const std::size_t digits = std::min(stem.find_first_not_of(u"0123456789"), stem.size());
  std::u16string_view number, name = stem;
  if (digits == stem.size()) {
    number = stem, name = {};
  } else if (digits > 0 && stem[digits] == u'-') {
    number = std::u16string_view(stem).substr(0, digits + 1), name = std::u16string_view(stem).substr(digits + 1);
  }
  const std::u16string tail = (attempt > 1 ? u" (" + digitsOf(attempt) + u")" : u"") + extension;
  const std::u16string clean = cleanName(name);
  // Nothing longer than the room can fit; from there one character at a time.
  for (std::size_t keep = characterBoundary(clean, std::min(room, kNameLimit));;
       keep = characterBoundary(clean, keep - 1)) {
    const std::u16string kept = finishName(clean.substr(0, keep));
    std::u16string fileName =
        kept.empty() ? std::u16string(number.substr(0, digits)) + tail : std::u16string(number) + kept + tail;
    if (fits(fileName, room) || keep == 0) return fileName;
  }
}

std::size_t nameRoomIn(std::u16string_view folder, std::size_t limit) {
  // A root ("C:\") ends in its separator already.
  const std::size_t taken = folder.size() + (folder.ends_with(u'\\') || folder.ends_with(u'/') ? 0 : 1);
  return taken < limit ? limit - taken : 0;
}

std::size_t nameRoom(const fs::path& folder, std::size_t limit) {
#ifdef _WIN32
  std::error_code failed;
  const fs::path absolute = fs::absolute(folder, failed);
  return nameRoomIn(pathText(failed ? folder : absolute), limit);
#else
  static_cast<void>(folder), static_cast<void>(limit);
  return kNameLimit;
#endif
}

#ifdef _WIN32

bool publishAs(const fs::path& finished, const fs::path& target) {
  if (MoveFileExW(finished.c_str(), target.c_str(), 0)) return true;
  const DWORD error = GetLastError();
  if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return false;
  cannotPublish(finished, target, static_cast<int>(error));
}

#else

bool publishAs(const fs::path& finished, const fs::path& target) {
  if (::link(finished.c_str(), target.c_str()) == 0) {
    // The copy has its name whatever happens to the finished one's, so a failure here is no failure.
    ::unlink(finished.c_str());
    return true;
  }
  const int linkError = errno;
  if (linkError == EEXIST) return false;
  if (linkError != EPERM && linkError != ENOTSUP && linkError != EOPNOTSUPP && linkError != ENOSYS &&
      linkError != EMLINK) {
    cannotPublish(finished, target, linkError);
  }
  // Without hard links (FAT, some network shares), a rename that never replaces does the same.
  if (renameat2(AT_FDCWD, finished.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) return false;
  cannotPublish(finished, target, errno == EINVAL ? linkError : errno);
}

#endif

fs::path publishCopy(const fs::path& finished, const std::u16string& stem, const std::u16string& extension) {
  const fs::path folder = finished.parent_path();
  const std::size_t room = nameRoom(folder, kWindowsPathLimit);
  for (int attempt = 1;; ++attempt) {
    fs::path target = folder / nativePath(copyFileName(stem, attempt, extension, room));
    if (publishAs(finished, target)) return target;
  }
}

}  // namespace files
