#pragma once
// The one private folder (mode 0700) that holds everything a run's office makes on disk: its
// profile, its temporary files, the pages it exports. The folder's name carries the owner's pid,
// and it records the office's UNO pipes, which the office can only make in the shared temporary
// folder. Whatever this process leaves behind when it is killed, the next start of any run
// removes: folders and pipes whose owner is dead.

#include <sys/types.h>

#include <filesystem>
#include <vector>

namespace wordserver {

class RunFolder {
 public:
  // Removes what dead runs left, then makes $TMPDIR/batchprint-run-<pid>-XXXXXX. Throws
  // base::Failure, in Chinese, when it cannot be made.
  RunFolder();
  ~RunFolder();
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path profile() const { return path_ / "profile"; }
  std::filesystem::path temporary() const { return path_ / "tmp"; }
  std::filesystem::path pages() const { return path_ / "pages"; }

  // The office process that works in the folder, for endAllNow; -1 for none.
  void setOffice(pid_t pid);
  // Notes a pipe the office listens on, so that it is removed with the folder, by this process
  // or by the next start after this one died.
  void recordPipe(const std::filesystem::path& socket);
  // Removes the recorded pipes now (the office has ended).
  void removePipes() noexcept;

  // For a process about to exit at once: kills every office working in a run folder of this
  // process, waits a moment for each, and removes their pipes and folders. Callable from any
  // thread that is not a signal handler.
  static void endAllNow() noexcept;

  // Removes run folders and their pipes whose owner process has gone.
  static void removeLeftovers() noexcept;

 private:
  void removeAll() noexcept;

  std::filesystem::path path_;
  pid_t office_ = -1;
  std::vector<std::filesystem::path> pipes_;
};

}  // namespace wordserver
