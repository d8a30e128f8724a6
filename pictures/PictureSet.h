#pragma once
// The copies a run embeds, each source prepared once however many rows name it, in a private
// folder that goes with the set. Only the small copies stay; no pixels are kept.

#include <filesystem>
#include <map>

#include "files/TempFolder.h"
#include "pictures/PictureLimits.h"
#include "pictures/PreparePicture.h"

namespace pictures {

class PictureSet {
 public:
  explicit PictureSet(int longSide = kDefaultLongSide);
  PictureSet(const PictureSet&) = delete;
  PictureSet& operator=(const PictureSet&) = delete;

  // The copy of source, made the first time it is asked for; the reference lasts as long as the
  // set. Throws base::Failure when the picture is refused, and asks again the next time.
  const PreparedPicture& prepare(const std::filesystem::path& source);

  const std::filesystem::path& folder() const { return folder_.path(); }

 private:
  files::TempFolder folder_;
  int longSide_;
  // By the source's weakly canonical path: "a/../b.jpg" and a link to it are one picture.
  std::map<std::filesystem::path, PreparedPicture> prepared_;
};

}  // namespace pictures
