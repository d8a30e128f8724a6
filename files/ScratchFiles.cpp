#include "files/ScratchFiles.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace files {

namespace {

std::mutex scratchMutex;
std::vector<const ScratchFile*> scratch;

}  // namespace

ScratchFile::ScratchFile(std::filesystem::path path) : path_(std::move(path)) {
  std::lock_guard lock(scratchMutex);
  scratch.push_back(this);
}

ScratchFile::~ScratchFile() {
  std::lock_guard lock(scratchMutex);
  std::erase(scratch, this);
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
}

void removeScratchFilesNow() noexcept {
  std::lock_guard lock(scratchMutex);
  for (const ScratchFile* file : scratch) {
    std::error_code ignored;
    std::filesystem::remove(file->path(), ignored);
  }
}

}  // namespace files
