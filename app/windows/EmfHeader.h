#pragma once
// The header record that begins an enhanced metafile, Word's picture of a page on Windows: its
// fields at their offsets in the file (little-endian), and whether bytes begin with it.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace app::emf {

constexpr std::size_t kTypeAt = 0, kRecordSizeAt = 4, kFrameAt = 24, kSignatureAt = 40, kFileSizeAt = 48;
// The smallest header record there is; later versions of the format only add to it.
constexpr std::size_t kHeaderSize = 88;

// The 32-bit field at offset: one of the header's, once isEmf holds.
std::int32_t fieldAt(const std::vector<std::uint8_t>& bytes, std::size_t offset);

// Whether the bytes start with the header record (EMR_HEADER and the " EMF" signature).
bool isEmf(const std::vector<std::uint8_t>& bytes);

}  // namespace app::emf
