#pragma once
// A page's picture as Word hands it back, made a PNG file's bytes: Word draws an EMF, which
// Windows plays and encodes; the Linux Word answers a PNG already.

#include <cstdint>
#include <vector>

namespace cli {

// Fails with the user's text when the picture is of no kind this platform can read.
std::vector<std::uint8_t> pngOfPagePicture(const std::vector<std::uint8_t>& picture);

// Whether the bytes start as a PNG file does.
bool isPng(const std::vector<std::uint8_t>& bytes);

}  // namespace cli
