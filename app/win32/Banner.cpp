#include "app/win32/Banner.h"

#include <wincodec.h>

#include "wordauto/automation/com/ComOwners.h"

namespace win32 {

namespace {

using automation::com::ComPtr;

// The decoded picture as a 32-bit top-down DIB section, or null.
HBITMAP decode(const void* data, DWORD length, SIZE& size) {
  ComPtr<IWICImagingFactory> factory;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                              reinterpret_cast<void**>(factory.put())))) {
    return nullptr;
  }
  ComPtr<IWICStream> stream;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  ComPtr<IWICFormatConverter> converter;
  if (FAILED(factory->CreateStream(stream.put())) ||
      FAILED(stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(data)), length)) ||
      FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.put())) ||
      FAILED(decoder->GetFrame(0, frame.put())) || FAILED(factory->CreateFormatConverter(converter.put())) ||
      FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom))) {
    return nullptr;
  }
  UINT width = 0, height = 0;
  if (FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = static_cast<LONG>(width);
  info.bmiHeader.biHeight = -static_cast<LONG>(height);  // top-down, as WIC hands out rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  GdiObject bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap || FAILED(converter->CopyPixels(nullptr, width * 4, width * 4 * height, static_cast<BYTE*>(bits)))) {
    return nullptr;
  }
  size = {static_cast<LONG>(width), static_cast<LONG>(height)};
  return static_cast<HBITMAP>(bitmap.release());
}

}  // namespace

Banner::Banner(HINSTANCE module) {
  HRSRC resource = FindResourceW(module, L"BANNER", MAKEINTRESOURCEW(10));  // RT_RCDATA
  if (!resource) return;
  HGLOBAL loaded = LoadResource(module, resource);  // part of the module: never freed
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) return;
  bitmap_.reset(decode(data, SizeofResource(module, resource), size_));
}

void Banner::draw(HDC dc, const RECT& target) const {
  if (!bitmap_) {
    FillRect(dc, &target, GetSysColorBrush(COLOR_BTNFACE));
    return;
  }
  const MemoryDc source(CreateCompatibleDC(dc));
  const Selection picture(source.get(), bitmap_.get());
  SetStretchBltMode(dc, HALFTONE);
  SetBrushOrgEx(dc, 0, 0, nullptr);
  StretchBlt(dc, target.left, target.top, target.right - target.left, target.bottom - target.top, source.get(), 0,
             0, size_.cx, size_.cy, SRCCOPY);
}

}  // namespace win32
