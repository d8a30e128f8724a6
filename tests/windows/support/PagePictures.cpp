#include "tests/windows/support/PagePictures.h"

#include <windows.h>
#include <wincodec.h>

#include <algorithm>
#include <stdexcept>

#include "base/UniqueHandle.h"
#include "wordauto/automation/com/ComOwners.h"

namespace wintest {

namespace {

using automation::com::ComPtr;

void deleteEnhMetaFile(HENHMETAFILE picture) { DeleteEnhMetaFile(picture); }
using EnhMetaFile = base::UniqueHandle<HENHMETAFILE, deleteEnhMetaFile>;

}  // namespace

std::vector<std::uint8_t> halfBlackEmf(int widthMm, int heightMm) {
  const RECT frame{0, 0, widthMm * 100, heightMm * 100};  // hundredths of a millimetre
  HDC dc = CreateEnhMetaFileW(nullptr, nullptr, &frame, nullptr);
  if (!dc) throw std::runtime_error("CreateEnhMetaFileW failed");
  // Drawn in the reference device's pixels, which the frame maps onto the page when it is played.
  const int across = MulDiv(widthMm, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, HORZSIZE));
  const int down = MulDiv(heightMm, GetDeviceCaps(dc, VERTRES), GetDeviceCaps(dc, VERTSIZE));
  const RECT leftHalf{0, 0, across / 2, down};
  FillRect(dc, &leftHalf, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));  // a stock brush: never freed
  const EnhMetaFile picture(CloseEnhMetaFile(dc));
  if (!picture) throw std::runtime_error("CloseEnhMetaFile failed");
  std::vector<std::uint8_t> bytes(GetEnhMetaFileBits(picture.get(), 0, nullptr));
  if (bytes.empty() || GetEnhMetaFileBits(picture.get(), static_cast<UINT>(bytes.size()), bytes.data()) != bytes.size()) {
    throw std::runtime_error("GetEnhMetaFileBits failed");
  }
  return bytes;
}

std::uint8_t DecodedPng::darkest(std::uint32_t x, std::uint32_t y) const {
  const std::uint8_t* pixel = &bgrx[(std::size_t{y} * width + x) * 4];
  return std::min({pixel[0], pixel[1], pixel[2]});
}

std::uint8_t DecodedPng::lightest(std::uint32_t x, std::uint32_t y) const {
  const std::uint8_t* pixel = &bgrx[(std::size_t{y} * width + x) * 4];
  return std::max({pixel[0], pixel[1], pixel[2]});
}

std::optional<DecodedPng> decodePng(const std::vector<std::uint8_t>& png) {
  ComPtr<IWICImagingFactory> factory;
  ComPtr<IWICStream> stream;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  ComPtr<IWICFormatConverter> converter;
  GUID container{};
  DecodedPng decoded;
  if (png.empty() ||
      FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                              factory.putVoid())) ||
      FAILED(factory->CreateStream(stream.put())) ||
      FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(png.data()), static_cast<DWORD>(png.size()))) ||
      FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.put())) ||
      FAILED(decoder->GetContainerFormat(&container)) || container != GUID_ContainerFormatPng ||
      FAILED(decoder->GetFrame(0, frame.put())) || FAILED(frame->GetSize(&decoded.width, &decoded.height)) ||
      FAILED(frame->GetResolution(&decoded.dpiX, &decoded.dpiY)) ||
      FAILED(factory->CreateFormatConverter(converter.put())) ||
      FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom))) {
    return std::nullopt;
  }
  const UINT stride = decoded.width * 4;
  decoded.bgrx.resize(std::size_t{stride} * decoded.height);
  if (FAILED(converter->CopyPixels(nullptr, stride, static_cast<UINT>(decoded.bgrx.size()), decoded.bgrx.data()))) {
    return std::nullopt;
  }
  return decoded;
}

}  // namespace wintest
