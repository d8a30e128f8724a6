#include "app/cli/PagePicture.h"

#include "base/Failure.h"

namespace cli {

std::vector<std::uint8_t> pngOfPagePicture(const std::vector<std::uint8_t>& picture) {
  if (!isPng(picture)) throw base::Failure(u"Word 给出的页面图片无法保存为 PNG 图片");
  return picture;
}

}  // namespace cli
