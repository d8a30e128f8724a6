#pragma once
// Pixels as a PNG file's bytes, encoded by WIC. COM must be open on the calling thread.

#include <cstdint>
#include <optional>
#include <vector>

#include "app/cli/windows/PagePixels.h"

namespace cli {

// Nothing when WIC cannot encode them.
std::optional<std::vector<std::uint8_t>> pngOfPixels(const PagePixels& pixels);

}  // namespace cli
