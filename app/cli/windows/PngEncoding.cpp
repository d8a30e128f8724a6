#include "app/cli/windows/PngEncoding.h"

#include <objbase.h>
#include <wincodec.h>

#include <cstring>

#include "wordauto/automation/com/ComOwners.h"

namespace cli {

namespace {

using automation::com::ComPtr;

// The bytes of an HGLOBAL, locked while this lives.
class LockedGlobal {
 public:
  explicit LockedGlobal(HGLOBAL memory) : memory_(memory), data_(memory ? GlobalLock(memory) : nullptr) {}
  ~LockedGlobal() {
    if (data_) GlobalUnlock(memory_);
  }
  LockedGlobal(const LockedGlobal&) = delete;
  LockedGlobal& operator=(const LockedGlobal&) = delete;

  const std::uint8_t* data() const { return static_cast<const std::uint8_t*>(data_); }

 private:
  HGLOBAL memory_;
  void* data_;
};

// What the stream holds: the PNG file the encoder wrote into it.
std::optional<std::vector<std::uint8_t>> contentOf(IStream* stream) {
  STATSTG stat{};
  HGLOBAL memory = nullptr;  // the stream's own, freed with it
  if (FAILED(stream->Stat(&stat, STATFLAG_NONAME)) || FAILED(GetHGlobalFromStream(stream, &memory))) {
    return std::nullopt;
  }
  const LockedGlobal locked(memory);
  const auto size = static_cast<std::size_t>(stat.cbSize.QuadPart);
  if (!locked.data() || size > GlobalSize(memory)) return std::nullopt;
  return std::vector<std::uint8_t>(locked.data(), locked.data() + size);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> pngOfPixels(const PagePixels& pixels) {
  const UINT stride = pixels.width * 4;
  if (pixels.width == 0 || pixels.height == 0 || pixels.bgrx.size() != std::size_t{stride} * pixels.height) {
    return std::nullopt;
  }
  ComPtr<IWICImagingFactory> factory;
  ComPtr<IWICBitmap> source;
  ComPtr<IStream> stream;
  ComPtr<IWICBitmapEncoder> encoder;
  ComPtr<IWICBitmapFrameEncode> frame;
  ComPtr<IPropertyBag2> frameOptions;
  // Rows of 24-bit colour: the unused fourth byte is not written, and no viewer sees it as alpha.
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                              factory.putVoid())) ||
      FAILED(factory->CreateBitmapFromMemory(pixels.width, pixels.height, GUID_WICPixelFormat32bppBGR, stride,
                                             static_cast<UINT>(pixels.bgrx.size()),
                                             const_cast<BYTE*>(pixels.bgrx.data()), source.put())) ||
      FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.put())) ||
      FAILED(CoCreateInstance(CLSID_WICPngEncoder, nullptr, CLSCTX_INPROC_SERVER, IID_IWICBitmapEncoder,
                              encoder.putVoid())) ||
      FAILED(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache)) ||
      FAILED(encoder->CreateNewFrame(frame.put(), frameOptions.put())) ||
      FAILED(frame->Initialize(frameOptions.get())) || FAILED(frame->SetSize(pixels.width, pixels.height)) ||
      FAILED(frame->SetResolution(pixels.dotsPerInch, pixels.dotsPerInch)) ||
      FAILED(frame->SetPixelFormat(&format)) || FAILED(frame->WriteSource(source.get(), nullptr)) ||
      FAILED(frame->Commit()) || FAILED(encoder->Commit())) {
    return std::nullopt;
  }
  return contentOf(stream.get());
}

}  // namespace cli
