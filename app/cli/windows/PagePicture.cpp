#include "app/cli/PagePicture.h"

#include "app/cli/windows/EmfPlayback.h"
#include "app/cli/windows/PngEncoding.h"
#include "app/windows/EmfHeader.h"
#include "base/Failure.h"

namespace cli {

namespace {

// Fine enough to read the page's text, small enough for a page to stay a few hundred kilobytes.
constexpr double kDotsPerInch = 150;

}  // namespace

std::vector<std::uint8_t> pngOfPagePicture(const std::vector<std::uint8_t>& picture) {
  if (isPng(picture)) return picture;
  if (app::emf::isEmf(picture)) {
    if (const auto pixels = playEmf(picture, kDotsPerInch)) {
      if (auto png = pngOfPixels(*pixels)) return std::move(*png);
    }
  }
  throw base::Failure(u"Word 给出的页面图片无法保存为 PNG 图片");
}

}  // namespace cli
