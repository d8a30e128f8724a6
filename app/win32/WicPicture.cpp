/*
 * Turns an encoded picture held in memory into a bitmap GDI can stretch onto a device context.
 * decodePicture chains stream, decoder, first frame and format converter, then copies the pixels
 * into a DIB section that drawPicture later selects and scales. When a step fails, the caller gets
 * a DecodedPicture with no bitmap and a zero size.
 */
#include "app/win32/WicPicture.h"

#include <wincodec.h>

#include "wordauto/automation/com/ComOwners.h"

namespace win32 {

using app::GdiObject;
using app::MemoryDc;
using app::Selection;
using automation::com::ComPtr;

DecodedPicture decodePicture(const void* data, std::size_t length) {
  DecodedPicture picture;
  ComPtr<IWICImagingFactory> factory;
  // COM must already be initialised on this thread; otherwise this call fails and the result stays
  // empty.
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                              reinterpret_cast<void**>(factory.put())))) {
    return picture;
  }
  ComPtr<IWICStream> stream;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  ComPtr<IWICFormatConverter> converter;
  // The stream reads the caller's bytes in place and decoding happens on demand, so data must stay
  // valid until CopyPixels below has run.
  if (FAILED(factory->CreateStream(stream.put())) ||
      FAILED(stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(data)), static_cast<DWORD>(length))) ||
      FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.put())) ||
      FAILED(decoder->GetFrame(0, frame.put())) || FAILED(factory->CreateFormatConverter(converter.put())) ||
      FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom))) {
    return picture;
  }
  UINT width = 0, height = 0;
  if (FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0) return picture;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = static_cast<LONG>(width);
  info.bmiHeader.biHeight = -static_cast<LONG>(height);  // top-down, as WIC hands out rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  GdiObject bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  // Rows of 32-bit pixels need no padding, so the stride is width * 4: 100 by 50 pixels take 400
  // bytes a row, 20000 in all.
  if (!bitmap || FAILED(converter->CopyPixels(nullptr, width * 4, width * 4 * height, static_cast<BYTE*>(bits)))) {
    return picture;
  }
  picture.bitmap = std::move(bitmap);
  picture.size = {static_cast<LONG>(width), static_cast<LONG>(height)};
  return picture;
}

void drawPicture(HDC dc, const DecodedPicture& picture, const RECT& target) {
  const MemoryDc source(CreateCompatibleDC(dc));
  const Selection selected(source.get(), picture.bitmap.get());
  SetStretchBltMode(dc, HALFTONE);
  // Windows requires the brush origin to be set again once HALFTONE is chosen.
  SetBrushOrgEx(dc, 0, 0, nullptr);
  StretchBlt(dc, target.left, target.top, target.right - target.left, target.bottom - target.top, source.get(), 0, 0,
             picture.size.cx, picture.size.cy, SRCCOPY);
}

}  // namespace win32
