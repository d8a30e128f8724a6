#include "pictures/PictureSet.h"

#include <string>
#include <system_error>

namespace pictures {

namespace fs = std::filesystem;

PictureSet::PictureSet(int longSide) : folder_("batchprint-pictures"), longSide_(longSide) {}

const PreparedPicture& PictureSet::prepare(const fs::path& source) {
  std::error_code error;
  fs::path key = fs::weakly_canonical(source, error);
  if (error) key = fs::absolute(source, error).lexically_normal();
  if (const auto found = prepared_.find(key); found != prepared_.end()) return found->second;
  // Numbered names: two sources may share theirs from different folders.
  const fs::path copy = folder_.path() / std::to_string(prepared_.size() + 1);
  return prepared_.emplace(key, preparePicture(source, copy, longSide_)).first->second;
}

}  // namespace pictures
