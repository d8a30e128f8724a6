#pragma once
// The photos a list names as picture files: a relative name taken from the photo folder, each
// file read, checked and made into a small upright copy once, in a private folder that goes when
// the run does.

#include <filesystem>
#include <memory>

#include "batch/Photos.h"

namespace pictures {
class PictureSet;
}

namespace batch {

class PhotoFiles final : public PhotoMaker {
 public:
  explicit PhotoFiles(std::filesystem::path folder);
  ~PhotoFiles() override;

  ReadyPhoto make(const std::u16string& field) override;

 private:
  std::filesystem::path folder_;
  std::unique_ptr<pictures::PictureSet> set_;
};

}  // namespace batch
