#pragma once
// Files a step of the run is writing outside its private folder, such as a copy not yet given
// its final name: removed by their owner when the step ends, and by removeScratchFilesNow when
// the process must exit at once.

#include <filesystem>

namespace files {

class ScratchFile {
 public:
  explicit ScratchFile(std::filesystem::path path);
  ~ScratchFile();  // removes the file
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Removes every scratch file of this process; from any thread that is not a signal handler.
void removeScratchFilesNow() noexcept;

}  // namespace files
