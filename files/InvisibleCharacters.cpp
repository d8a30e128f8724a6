#include "files/InvisibleCharacters.h"

#include <algorithm>
#include <iterator>

namespace files {

namespace {

// Made by scripts/invisible-characters.py from Unicode 15.1.0.
struct CodeRange {
  char32_t first, last;
};
constexpr CodeRange kInvisible[] = {
    {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},
    {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x115F, 0x1160},   {0x17B4, 0x17B5},
    {0x180E, 0x180E},   {0x200B, 0x200B},   {0x200E, 0x200F},   {0x2028, 0x202E},   {0x2060, 0x206F},
    {0x3164, 0x3164},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE00FF},
    {0xE01F0, 0xE0FFF},
};
static_assert(std::ranges::is_sorted(kInvisible, {}, &CodeRange::first));

}  // namespace

bool isInvisible(char32_t c) {
  const auto after = std::ranges::upper_bound(kInvisible, c, {}, &CodeRange::first);
  return after != std::begin(kInvisible) && c <= std::prev(after)->last;
}

}  // namespace files
