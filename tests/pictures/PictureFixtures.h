#pragma once
// Picture files made in the test: four solid quarters of known colours, as JPEG (with an EXIF
// orientation), PNG, BMP and GIF, and the headers of hostile ones. PNG and JPEG come from the
// library's encoders; BMP, GIF and the chunks of a hand-made PNG are written here byte by byte.

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Utf.h"
#include "pictures/Pixels.h"
#include "pictures/StbCodec.h"
#include "tests/support/Files.h"

#ifdef _WIN32
#include "base/WideText.h"
#endif

namespace picturetest {

using Colour = std::array<std::uint8_t, 4>;  // RGBA
inline constexpr Colour kRed{255, 0, 0, 255};
inline constexpr Colour kGreen{0, 255, 0, 255};
inline constexpr Colour kBlue{0, 0, 255, 255};
inline constexpr Colour kWhite{255, 255, 255, 255};
inline constexpr Colour kClear{0, 0, 0, 0};

// The corners top left, top right, bottom left, bottom right.
using Corners = std::array<Colour, 4>;
inline constexpr Corners kStored{kRed, kGreen, kBlue, kWhite};

using Bytes = std::vector<std::uint8_t>;

// Made without the code under test, so that a wrong conversion there shows.
inline std::filesystem::path pathOf(const std::u16string& name) {
#ifdef _WIN32
  return std::filesystem::path(base::wide(name));
#else
  return std::filesystem::path(base::toUtf8(name));
#endif
}
inline std::u16string textOf(const std::filesystem::path& path) {
#ifdef _WIN32
  return base::utf16(path.native());
#else
  return base::fromUtf8(path.native());
#endif
}

inline void writeBytes(const std::filesystem::path& path, const Bytes& bytes) {
  testsupport::writeFile(path, std::string(bytes.begin(), bytes.end()));
}

inline Bytes readBytes(const std::filesystem::path& path) {
  const std::string text = testsupport::readFile(path);
  return Bytes(text.begin(), text.end());
}

// Four solid quarters of the colours given, top left first.
inline pictures::Raster quarters(int width, int height, int channels, const Corners& colours = kStored) {
  pictures::Raster raster(width, height, channels);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Colour& c = colours[(y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1)];
      for (int i = 0; i < channels; ++i) raster.at(x, y)[i] = c[i];
    }
  }
  return raster;
}

inline Bytes segment(std::uint8_t marker, const Bytes& payload) {
  const std::size_t length = payload.size() + 2;
  Bytes bytes{0xFF, marker, std::uint8_t(length >> 8), std::uint8_t(length)};
  bytes.insert(bytes.end(), payload.begin(), payload.end());
  return bytes;
}

// An APP1 "Exif" payload whose IFD0 holds a dummy tag and then the orientation.
inline Bytes exifPayload(int orientation, bool littleEndian) {
  Bytes payload{'E', 'x', 'i', 'f', 0, 0};  // then the TIFF header, from which offsets count
  const auto u16 = [&](unsigned v) {
    payload.push_back(std::uint8_t(littleEndian ? v : v >> 8));
    payload.push_back(std::uint8_t(littleEndian ? v >> 8 : v));
  };
  const auto u32 = [&](unsigned v) {
    u16(littleEndian ? v & 0xFFFF : v >> 16);
    u16(littleEndian ? v >> 16 : v & 0xFFFF);
  };
  const std::uint8_t order = littleEndian ? 'I' : 'M';
  payload.push_back(order), payload.push_back(order);
  u16(42), u32(8);
  u16(2);                                        // entries
  u16(0x010F), u16(2), u32(4), u32(0x41424300);  // Make, ASCII "ABC" in place
  u16(0x0112), u16(3), u32(1), u16(unsigned(orientation)), u16(0);
  u32(0);  // no next IFD
  return payload;
}

// The JPEG with the segments put right after its SOI.
inline Bytes withSegments(Bytes jpeg, const Bytes& segments) {
  jpeg.insert(jpeg.begin() + 2, segments.begin(), segments.end());
  return jpeg;
}

inline Bytes jpegOf(const pictures::Raster& raster, int orientation = 0, bool littleEndian = true) {
  Bytes jpeg = pictures::encodeJpeg(raster.view(), 95);
  if (orientation == 0) return jpeg;
  return withSegments(std::move(jpeg), segment(0xE1, exifPayload(orientation, littleEndian)));
}

inline Bytes pngOf(const pictures::Raster& raster) { return pictures::encodePng(raster.view()); }

inline void putLe(Bytes& bytes, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(std::uint8_t(value >> (8 * i)));
}

// A 24-bit BMP, rows bottom up as most are; compression 1 (RLE) leaves the pixels unwritten.
inline Bytes bmpOf(const pictures::Raster& raster, std::uint32_t compression = 0) {
  const std::uint32_t row = (std::uint32_t(raster.width) * 3 + 3) & ~3u;
  Bytes bytes{'B', 'M'};
  putLe(bytes, 54 + row * raster.height, 4), putLe(bytes, 0, 4), putLe(bytes, 54, 4);
  putLe(bytes, 40, 4), putLe(bytes, raster.width, 4), putLe(bytes, raster.height, 4);
  putLe(bytes, 1, 2), putLe(bytes, compression == 0 ? 24 : 8, 2), putLe(bytes, compression, 4);
  putLe(bytes, row * raster.height, 4), putLe(bytes, 2835, 4), putLe(bytes, 2835, 4);
  putLe(bytes, 0, 4), putLe(bytes, 0, 4);
  if (compression != 0) return bytes;
  for (int y = raster.height - 1; y >= 0; --y) {
    const std::uint8_t* p = raster.view().at(0, y);
    for (int x = 0; x < raster.width; ++x, p += raster.channels) bytes.insert(bytes.end(), {p[2], p[1], p[0]});
    bytes.resize(bytes.size() + row - std::size_t(raster.width) * 3);
  }
  return bytes;
}

// A GIF of the four quarters, its palette red, green, blue, white; with transparentRed the red
// quarter is transparent. Its LZW codes stay 3 bits wide: a clear code before every second one.
inline Bytes gifOf(int width, int height, bool transparentRed = false) {
  Bytes bytes{'G', 'I', 'F', '8', '9', 'a'};
  putLe(bytes, width, 2), putLe(bytes, height, 2);
  bytes.insert(bytes.end(), {0x91, 0, 0});  // a global table of 4 colours
  for (const Colour& c : kStored) bytes.insert(bytes.end(), {c[0], c[1], c[2]});
  if (transparentRed) bytes.insert(bytes.end(), {0x21, 0xF9, 4, 1, 0, 0, 0, 0});
  bytes.push_back(0x2C);
  putLe(bytes, 0, 2), putLe(bytes, 0, 2), putLe(bytes, width, 2), putLe(bytes, height, 2);
  bytes.insert(bytes.end(), {0, 2});  // no local table; LZW's minimum code size

  Bytes codes;
  std::uint32_t bits = 0;
  int count = 0;
  const auto emit = [&](std::uint32_t code) {
    bits |= code << count;
    count += 3;
    while (count >= 8) codes.push_back(std::uint8_t(bits)), bits >>= 8, count -= 8;
  };
  constexpr std::uint32_t kClearCode = 4, kEnd = 5;
  int run = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (run++ % 2 == 0) emit(kClearCode);
      emit(std::uint32_t((y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1)));
    }
  }
  emit(kEnd);
  if (count > 0) codes.push_back(std::uint8_t(bits));
  for (std::size_t at = 0; at < codes.size(); at += 255) {
    const std::size_t size = std::min<std::size_t>(255, codes.size() - at);
    bytes.push_back(std::uint8_t(size));
    bytes.insert(bytes.end(), codes.begin() + at, codes.begin() + at + size);
  }
  bytes.insert(bytes.end(), {0, 0x3B});
  return bytes;
}

inline std::uint32_t crc32(const Bytes& bytes, std::size_t from) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (std::size_t i = from; i < bytes.size(); ++i) {
    crc ^= bytes[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320 & (0u - (crc & 1)));
  }
  return ~crc;
}

inline void putChunk(Bytes& png, const char* type, const Bytes& data) {
  const std::uint32_t length = std::uint32_t(data.size());
  png.insert(png.end(),
             {std::uint8_t(length >> 24), std::uint8_t(length >> 16), std::uint8_t(length >> 8), std::uint8_t(length)});
  const std::size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  const std::uint32_t crc = crc32(png, start);
  png.insert(png.end(), {std::uint8_t(crc >> 24), std::uint8_t(crc >> 16), std::uint8_t(crc >> 8), std::uint8_t(crc)});
}

// A PNG that announces width x height RGB pixels and holds a zlib stream of nothing: a bomb's
// header, a few dozen bytes long.
inline Bytes pngHeaderOnly(std::uint32_t width, std::uint32_t height) {
  Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes ihdr;
  for (const std::uint32_t side : {width, height}) {
    ihdr.insert(ihdr.end(),
                {std::uint8_t(side >> 24), std::uint8_t(side >> 16), std::uint8_t(side >> 8), std::uint8_t(side)});
  }
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
  putChunk(png, "IHDR", ihdr);
  putChunk(png, "IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
  putChunk(png, "IEND", {});
  return png;
}

// Pixels that do not compress: a PNG of them is long enough to cut in the middle of its data.
inline pictures::Raster noise(int width, int height) {
  pictures::Raster raster(width, height, 3);
  std::uint32_t state = 12345;
  for (auto& byte : raster.pixels) byte = std::uint8_t((state = state * 1103515245 + 12345) >> 16);
  return raster;
}

// The colour at each corner of a decoded copy, alpha as 255 where it has none.
inline Corners cornersOf(const pictures::PixelView& view) {
  Corners corners;
  const std::array<std::array<int, 2>, 4> at{
      {{0, 0}, {view.width - 1, 0}, {0, view.height - 1}, {view.width - 1, view.height - 1}}};
  for (std::size_t i = 0; i < 4; ++i) {
    const std::uint8_t* p = view.at(at[i][0], at[i][1]);
    corners[i] = {p[0], p[1], p[2], view.channels == 4 ? p[3] : std::uint8_t(255)};
  }
  return corners;
}

// Within what JPEG's compression changes in a solid quarter.
inline bool sameColours(const Corners& a, const Corners& b) {
  for (std::size_t i = 0; i < 4; ++i) {
    for (std::size_t k = 0; k < 4; ++k) {
      if (std::abs(int(a[i][k]) - int(b[i][k])) > 24) return false;
    }
  }
  return true;
}

inline std::string describe(const Corners& corners) {
  std::string text;
  for (const Colour& c : corners) {
    text += "(" + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) + "," +
            std::to_string(c[3]) + ") ";
  }
  return text;
}

}  // namespace picturetest
