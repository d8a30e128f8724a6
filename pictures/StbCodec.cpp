#include "pictures/StbCodec.h"

#include <cstring>
#include <new>
#include <string_view>
#include <utility>

#include "base/Failure.h"
#include "pictures/PictureFailures.h"

// stb's implementations, static to this file, with only the decoders a list's pictures use. The
// bytes are read by our own code, so stb opens no file.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#define STBI_ONLY_GIF
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STB_IMAGE_RESIZE_STATIC
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO

// Their warnings are theirs to mend, not this build's: the functions left unused here, and
// their tables' short initialisers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#include <stb_image_resize.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace pictures {

namespace {

base::Failure outOfMemory() { return base::Failure(u"内存不够，无法打开这张图片"); }

// stb's short reasons for a variant it does not decode; any other means a broken file.
bool isUnsupported(std::string_view reason) {
  return reason == "BMP RLE" || reason == "BMP JPEG/PNG" || reason == "only 8-bit";
}

// An encoder's output; no exception may cross stb's C code, which would leak what it holds.
struct Output {
  std::vector<std::uint8_t> bytes;
  bool full = false;
};

void append(void* context, void* data, int size) {
  auto& output = *static_cast<Output*>(context);
  const auto* begin = static_cast<const std::uint8_t*>(data);
  try {
    output.bytes.insert(output.bytes.end(), begin, begin + size);
  } catch (const std::bad_alloc&) {
    output.full = true;
  }
}

std::vector<std::uint8_t> encoded(Output& output, int succeeded) {
  if (!succeeded || output.full) throw outOfMemory();
  return std::move(output.bytes);
}

}  // namespace

void DecodedPixels::Free::operator()(std::uint8_t* data) const { stbi_image_free(data); }

DecodedPixels::DecodedPixels(std::uint8_t* data, int width, int height, int channels)
    : data_(data), view_{data, width, height, channels} {}

DecodedPixels decodePixels(std::span<const std::uint8_t> bytes, int channels) {
  int width = 0, height = 0, inFile = 0;
  std::uint8_t* data =
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &inFile, channels);
  if (data) return DecodedPixels(data, width, height, channels);
  const char* reason = stbi_failure_reason();
  const std::string_view why = reason ? reason : "";
  if (why == "outofmem") throw outOfMemory();
  if (isUnsupported(why)) throw unsupportedPicture();
  throw damagedPicture();
}

Raster resizedPixels(const PixelView& pixels, int width, int height) {
  Raster resized(width, height, pixels.channels);
  if (width == pixels.width && height == pixels.height) {
    std::memcpy(resized.pixels.data(), pixels.data, resized.pixels.size());
    return resized;
  }
  const int alpha = pixels.channels == 4 ? 3 : STBIR_ALPHA_CHANNEL_NONE;
  if (!stbir_resize_uint8_srgb(pixels.data, pixels.width, pixels.height, 0, resized.pixels.data(), width, height, 0,
                               pixels.channels, alpha, 0)) {
    throw outOfMemory();
  }
  return resized;
}

std::vector<std::uint8_t> encodeJpeg(const PixelView& pixels, int quality) {
  Output output;
  return encoded(output, stbi_write_jpg_to_func(append, &output, pixels.width, pixels.height, pixels.channels,
                                                pixels.data, quality));
}

std::vector<std::uint8_t> encodePng(const PixelView& pixels) {
  Output output;
  return encoded(output, stbi_write_png_to_func(append, &output, pixels.width, pixels.height, pixels.channels,
                                                pixels.data, pixels.width * pixels.channels));
}

}  // namespace pictures
