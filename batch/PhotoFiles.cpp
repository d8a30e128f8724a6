#include "batch/PhotoFiles.h"

#include "files/NativePath.h"
#include "pictures/PictureNames.h"
#include "pictures/PictureSet.h"

namespace batch {

namespace {

// Long side of a copy in pixels: a photo cell of a badge or ticket is a few centimetres, and
// 800 pixels over its height print sharp while a copy's PDF stays small.
constexpr int kPhotoLongSide = 800;

}  // namespace

PhotoFiles::PhotoFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}

PhotoFiles::~PhotoFiles() = default;

ReadyPhoto PhotoFiles::make(const std::u16string& field) {
  // The private folder only for a list that has photos.
  if (!set_) set_ = std::make_unique<pictures::PictureSet>(kPhotoLongSide);
  const pictures::PreparedPicture& prepared = set_->prepare(pictures::picturePath(field, folder_));
  return {.file = files::pathText(prepared.path), .width = prepared.width, .height = prepared.height};
}

}  // namespace batch
