#pragma once
// Numbers in a file's header, read at an offset the caller has checked to lie inside it.

#include <cstddef>
#include <cstdint>
#include <span>

namespace pictures {

using Bytes = std::span<const std::uint8_t>;

inline std::uint32_t be16(Bytes b, std::size_t at) { return std::uint32_t(b[at]) << 8 | b[at + 1]; }
inline std::uint32_t be32(Bytes b, std::size_t at) { return be16(b, at) << 16 | be16(b, at + 2); }
inline std::uint32_t le16(Bytes b, std::size_t at) { return std::uint32_t(b[at + 1]) << 8 | b[at]; }
inline std::uint32_t le32(Bytes b, std::size_t at) { return le16(b, at + 2) << 16 | le16(b, at); }

// Whether n bytes from at lie inside b, without overflowing.
inline bool holds(Bytes b, std::size_t at, std::size_t n) { return at <= b.size() && n <= b.size() - at; }

}  // namespace pictures
