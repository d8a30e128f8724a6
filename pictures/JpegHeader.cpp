#include "pictures/JpegHeader.h"

#include <algorithm>
#include <array>

#include "pictures/PictureFailures.h"

namespace pictures {

namespace {

constexpr std::uint32_t kOrientationTag = 0x0112;
constexpr std::uint32_t kShort = 3;

// SOF0 to SOF15 but DHT (C4), JPG (C8) and DAC (CC), which share the range.
bool isFrameHeader(std::uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Baseline, extended and progressive, with Huffman codes; the lossless, hierarchical and
// arithmetic-coded frames are not decoded.
bool isDecodedFrame(std::uint8_t marker) { return marker >= 0xC0 && marker <= 0xC2; }

// Markers that stand alone, without a length: TEM and the restart markers.
bool standsAlone(std::uint8_t marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7); }

constexpr std::array<std::uint8_t, 6> kExif{'E', 'x', 'i', 'f', 0, 0};

bool isExif(Bytes payload) {
  return payload.size() >= kExif.size() && std::equal(kExif.begin(), kExif.end(), payload.begin());
}

}  // namespace

int exifOrientation(Bytes payload) {
  if (!isExif(payload)) return 1;
  const Bytes tiff = payload.subspan(kExif.size());
  if (tiff.size() < 8) return 1;
  // "II" is little-endian, "MM" big-endian.
  if (tiff[0] != tiff[1] || (tiff[0] != 'I' && tiff[0] != 'M')) return 1;
  const bool little = tiff[0] == 'I';
  const auto u16 = [&](std::size_t at) { return little ? le16(tiff, at) : be16(tiff, at); };
  const auto u32 = [&](std::size_t at) { return little ? le32(tiff, at) : be32(tiff, at); };
  if (u16(2) != 42) return 1;

  const std::size_t ifd = u32(4);
  if (!holds(tiff, ifd, 2)) return 1;
  const std::size_t entries = u16(ifd);
  for (std::size_t i = 0; i < entries; ++i) {
    const std::size_t entry = ifd + 2 + 12 * i;
    if (!holds(tiff, entry, 12)) return 1;
    if (u16(entry) != kOrientationTag) continue;
    if (u16(entry + 2) != kShort || u32(entry + 4) < 1) return 1;
    // A short value sits in the first two bytes of the entry's value field.
    const std::uint32_t value = u16(entry + 8);
    return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
  }
  return 1;
}

JpegHeader readJpegHeader(Bytes bytes) {
  JpegHeader header;
  bool exifSeen = false;
  std::size_t at = 2;  // after SOI
  while (at < bytes.size()) {
    if (bytes[at] != 0xFF) throw damagedPicture();
    while (at < bytes.size() && bytes[at] == 0xFF) ++at;  // fill bytes
    if (at == bytes.size()) break;
    const std::uint8_t marker = bytes[at++];
    if (marker == 0xD9 || marker == 0xDA) break;  // the end, or the first scan
    if (standsAlone(marker)) continue;
    if (!holds(bytes, at, 2)) break;
    const std::size_t length = be16(bytes, at);
    if (length < 2) throw damagedPicture();
    if (!holds(bytes, at, length)) break;
    const Bytes segment = bytes.subspan(at + 2, length - 2);
    if (isFrameHeader(marker)) {
      if (!isDecodedFrame(marker)) throw unsupportedPicture();
      // precision, height, width
      if (segment.size() < 5) throw damagedPicture();
      header.height = static_cast<int>(be16(segment, 1));
      header.width = static_cast<int>(be16(segment, 3));
      // A height of 0 is left to a later DNL segment, which the decoder does not take.
      if (header.width == 0 || header.height == 0) throw damagedPicture();
      return header;
    }
    // The first EXIF segment counts; another APP1, such as XMP, says nothing of it.
    if (marker == 0xE1 && !exifSeen && isExif(segment)) {
      exifSeen = true;
      header.orientation = exifOrientation(segment);
    }
    at += length;
  }
  throw damagedPicture();
}

}  // namespace pictures
