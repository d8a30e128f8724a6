#include "app/cli/windows/EmfPlayback.h"

#include <windows.h>

#include <cmath>
#include <cstring>

#include "app/windows/EmfHeader.h"
#include "app/windows/GdiOwners.h"

namespace cli {

using app::EnhMetaFile;
using app::GdiObject;
using app::MemoryDc;
using app::Selection;
using app::emf::fieldAt;
using app::emf::isEmf;
using app::emf::kFileSizeAt;
using app::emf::kFrameAt;
using app::emf::kHeaderSize;
using app::emf::kRecordSizeAt;

namespace {

constexpr double kHundredthsOfMmPerInch = 2540;
// Word's largest page is 22 inches a side: anything far beyond it is no page.
constexpr long kLargestSide = 10000;

// The frame's side in pixels: the frame is in hundredths of a millimetre.
long pixelsOf(std::int32_t from, std::int32_t to, double dotsPerInch) {
  return std::lround((static_cast<double>(to) - from) * dotsPerInch / kHundredthsOfMmPerInch);
}

// Whether the sizes the header gives, its own and the file's, lie within the bytes: GDI goes by
// them as it reads the records.
bool isWhole(const std::vector<std::uint8_t>& emf) {
  const auto recordSize = static_cast<std::uint32_t>(fieldAt(emf, kRecordSizeAt));
  const auto fileSize = static_cast<std::uint32_t>(fieldAt(emf, kFileSizeAt));
  return recordSize >= kHeaderSize && recordSize <= fileSize && fileSize <= emf.size();
}

}  // namespace

std::optional<PagePixels> playEmf(const std::vector<std::uint8_t>& emf, double dotsPerInch) {
  if (!isEmf(emf) || !isWhole(emf)) return std::nullopt;
  const long width = pixelsOf(fieldAt(emf, kFrameAt), fieldAt(emf, kFrameAt + 8), dotsPerInch);
  const long height = pixelsOf(fieldAt(emf, kFrameAt + 4), fieldAt(emf, kFrameAt + 12), dotsPerInch);
  if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) return std::nullopt;

  const EnhMetaFile picture(SetEnhMetaFileBits(static_cast<UINT>(emf.size()), emf.data()));
  if (!picture) return std::nullopt;
  const MemoryDc dc(CreateCompatibleDC(nullptr));
  if (!dc) return std::nullopt;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // rows from the top, as WIC takes them
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const GdiObject bitmap(CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap || !bits) return std::nullopt;

  PagePixels pixels{.width = static_cast<std::uint32_t>(width),
                    .height = static_cast<std::uint32_t>(height),
                    .dotsPerInch = dotsPerInch,
                    .bgrx = {}};
  const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  std::memset(bits, 0xFF, size);  // the paper: white
  {
    const Selection drawing(dc.get(), bitmap.get());
    const RECT target{0, 0, width, height};
    // FALSE only says that some record did not play: the rest of the page is drawn all the same.
    PlayEnhMetaFile(dc.get(), picture.get(), &target);
    GdiFlush();
  }
  const auto* first = static_cast<const std::uint8_t*>(bits);
  pixels.bgrx.assign(first, first + size);
  return pixels;
}

}  // namespace cli
