#include <charconv>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

#include "base/UniqueHandle.h"
#include "base/Utf.h"
#include "files/CopyFileNames.h"
#include "files/NativePath.h"

#ifdef _WIN32
#include <windows.h>

#include "base/WideText.h"
#else
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/UniqueFd.h"
#endif

namespace files {

namespace fs = std::filesystem;

namespace {

// In the copy's own folder, so that giving it its name never crosses a file system.
constexpr std::u16string_view kPrefix = u".batchprint-";
constexpr std::u16string_view kPart = u".part";

// The process that made the part file, or 0 when the name is not a part file's.
std::uint64_t ownerOf(std::u16string_view name) {
  if (!name.starts_with(kPrefix)) return 0;
  name.remove_prefix(kPrefix.size());
  // <process>-<random>.part, in ASCII digits; from_chars wants chars.
  std::string ascii;
  for (const char16_t c : name.substr(0, name.find(kPart))) {
    if (c > 0x7F) return 0;
    ascii += static_cast<char>(c);
  }
  if (name.find(kPart) == std::u16string_view::npos) return 0;
  std::uint64_t owner = 0, random = 0;
  const char* end = ascii.data() + ascii.size();
  const auto [dash, ownerFailed] = std::from_chars(ascii.data(), end, owner);
  if (ownerFailed != std::errc() || dash == end || *dash != '-') return 0;
  const auto [after, randomFailed] = std::from_chars(dash + 1, end, random);
  return randomFailed == std::errc() && after == end ? owner : 0;
}

std::u16string digitsOf(std::uint64_t number) { return base::fromUtf8(std::to_string(number)); }

[[noreturn]] void cannotCreate(const fs::path& path, int error) {
  throw fs::filesystem_error("无法创建副本文件", path, std::error_code(error, std::system_category()));
}

#ifdef _WIN32

void closeHandle(HANDLE handle) { CloseHandle(handle); }
using Handle = base::UniqueHandle<HANDLE, closeHandle>;

std::uint64_t thisProcess() { return GetCurrentProcessId(); }

// An id Windows knows no process by; one that has ended but is still held open counts as gone too.
bool isGone(std::uint64_t id) {
  if (id > MAXDWORD) return false;
  const Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id)));
  if (!process) return GetLastError() == ERROR_INVALID_PARAMETER;
  DWORD code = 0;
  return GetExitCodeProcess(process.get(), &code) && code != STILL_ACTIVE;
}

// 0, or the error that kept the file from being made; ERROR_FILE_EXISTS when its name is taken.
int createEmpty(const fs::path& path) {
  // Not hidden by its attributes: Word cannot write over a hidden file, and the copy would keep them.
  const HANDLE made = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (made == INVALID_HANDLE_VALUE) return static_cast<int>(GetLastError());
  const Handle file(made);
  return 0;
}
bool isTaken(int error) { return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS; }

std::u16string nameOf(const fs::path& path) { return base::utf16(path.filename().native()); }

// Windows keeps no owner the user could tell apart here: a process's id is the whole mark.
void removeIfRegular(const fs::directory_entry& entry) {
  std::error_code error;
  if (entry.symlink_status(error).type() == fs::file_type::regular) DeleteFileW(entry.path().c_str());
}

#else

std::uint64_t thisProcess() { return static_cast<std::uint64_t>(getpid()); }

bool isGone(std::uint64_t id) {
  const auto pid = static_cast<pid_t>(id);
  if (pid <= 0 || static_cast<std::uint64_t>(pid) != id) return false;
  return kill(pid, 0) != 0 && errno == ESRCH;
}

// The mode follows the umask, as with any file the user makes.
int createEmpty(const fs::path& path) {
  const UniqueFd file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  return file ? 0 : errno;
}
bool isTaken(int error) { return error == EEXIST; }

std::u16string nameOf(const fs::path& path) { return base::fromUtf8(path.filename().native()); }

// Only the user's own: in a folder shared with others, their processes may run where this one
// cannot see them, on another machine or in a container.
void removeIfRegular(const fs::directory_entry& entry) {
  struct stat status {};
  if (lstat(entry.path().c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == getuid()) {
    ::unlink(entry.path().c_str());
  }
}

#endif

}  // namespace

fs::path createPartFile(const fs::path& folder, const std::u16string& extension) {
  std::random_device random;
  for (int attempt = 0;; ++attempt) {
    const fs::path path = folder / nativePath(std::u16string(kPrefix) + digitsOf(thisProcess()) + u"-" +
                                              digitsOf(random()) + std::u16string(kPart) + extension);
    const int error = createEmpty(path);
    if (error == 0) return path;
    if (!isTaken(error) || attempt == 100) cannotCreate(path, error);
  }
}

std::size_t longestPartFileName(std::u16string_view extension) {
  // Process ids and the random numbers have 32 bits.
  static_assert(sizeof(std::random_device::result_type) <= sizeof(std::uint32_t));
  constexpr std::size_t kDigits = std::numeric_limits<std::uint32_t>::digits10 + 1;
  return kPrefix.size() + kDigits + 1 + kDigits + kPart.size() + extension.size();
}

void removeDeadPartFiles(const fs::path& folder) {
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    const std::uint64_t owner = ownerOf(nameOf(entry->path()));
    if (owner != 0 && isGone(owner)) removeIfRegular(*entry);
  }
}

}  // namespace files
