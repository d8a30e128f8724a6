#pragma once
// Word's picture of a page, an enhanced metafile, played by GDI onto white pixels at the size
// of its frame.

#include <cstdint>
#include <optional>
#include <vector>

#include "app/cli/windows/PagePixels.h"

namespace cli {

// Nothing when GDI cannot read the picture or its frame is empty or beyond any page.
std::optional<PagePixels> playEmf(const std::vector<std::uint8_t>& emf, double dotsPerInch);

}  // namespace cli
