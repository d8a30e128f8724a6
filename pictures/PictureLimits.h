#pragma once
// How much of a picture the run takes on, and how large the copy it embeds may be.

#include <cstdint>

namespace pictures {

// A larger file is refused before a byte of it is read: no photo for a certificate needs more.
inline constexpr std::uint64_t kMaxFileBytes = 40ull * 1024 * 1024;
// Refused from the header, before decoding: 50 million RGBA pixels are 200 MB already.
inline constexpr std::uint64_t kMaxPixels = 50'000'000;
// The copy's long side: sharp on a printed page, small enough for Word to take quickly.
inline constexpr int kDefaultLongSide = 1600;
inline constexpr int kJpegQuality = 88;

}  // namespace pictures
