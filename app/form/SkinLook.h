#pragma once
// The skin's colours and metrics, one source for the Qt skin and the Win32 one: the caption bar,
// the frame, the caption buttons with their tooltips and the system menu's words. Lengths are
// pixels at 96 pixels per inch.

#include <cstdint>
#include <string_view>

namespace form::skin {

// 0xAARRGGBB.
namespace palette {
inline constexpr std::uint32_t captionTop = 0xFF11727D;  // deep teal
inline constexpr std::uint32_t captionBottom = 0xFF0B5A64;
inline constexpr std::uint32_t captionText = 0xFFFFFFFF;
inline constexpr std::uint32_t outline = 0xFF0A4C55;     // outermost line around the window
inline constexpr std::uint32_t frame = 0xFFC4D3DC;       // light grey-blue
inline constexpr std::uint32_t frameInner = 0xFF9FB4C0;  // line between frame and client
inline constexpr std::uint32_t client = 0xFFEEF3F6;
inline constexpr std::uint32_t accent = 0xFF138591;  // focus, selection, scroll handle
inline constexpr std::uint32_t accentHover = 0xFF1C9DAA;
inline constexpr std::uint32_t accentPressed = 0xFF0B5F69;
inline constexpr std::uint32_t editBorder = 0xFFA7B8C3;
inline constexpr std::uint32_t buttonBorder = 0xFF8DA4B1;
inline constexpr std::uint32_t buttonTop = 0xFFFFFFFF;  // push buttons: a soft top-to-bottom gradient
inline constexpr std::uint32_t buttonBottom = 0xFFDCE7ED;
inline constexpr std::uint32_t buttonHoverTop = 0xFFF4FBFC;
inline constexpr std::uint32_t buttonHoverBottom = 0xFFCDE6EA;
inline constexpr std::uint32_t buttonPressedTop = 0xFFB7D5DA;
inline constexpr std::uint32_t buttonPressedBottom = 0xFFE3EFF1;
inline constexpr std::uint32_t text = 0xFF1B2D35;
inline constexpr std::uint32_t disabledText = 0xFF8F9DA6;
inline constexpr std::uint32_t disabledFill = 0xFFF1F4F6;
inline constexpr std::uint32_t track = 0xFFE2EAEF;
inline constexpr std::uint32_t closeHover = 0xFFD0493F;
inline constexpr std::uint32_t closePressed = 0xFFA3352D;
// Over the caption's gradient: a caption button under the mouse, and pressed.
inline constexpr std::uint32_t buttonHoverWash = 0x2CFFFFFF;
inline constexpr std::uint32_t buttonPressedWash = 0x38000000;
inline constexpr std::uint32_t titleShadow = 0x46000000;       // one pixel under the title
inline constexpr std::uint32_t captionHighlight = 0x28FFFFFF;  // the line under the top outline
}  // namespace palette

inline constexpr int frameWidth = 4;
inline constexpr int captionHeight = 28;  // the top outline included
// Along an edge, this many pixels next to a corner still grab the corner.
inline constexpr int cornerGrip = 16;
// Room for the icon, a few letters of the title and both caption buttons.
inline constexpr int minimumClientWidth = 160;
inline constexpr int iconSize = 16;
inline constexpr int iconLeft = 4;         // from the frame
inline constexpr int titleGap = 6;         // between icon and title
inline constexpr int titleButtonGap = 8;   // between title and the first button
inline constexpr int titleFontGrowth = 1;  // the window's font, bold, this many pixels taller
inline constexpr int buttonWidth = 32;
inline constexpr int buttonHeight = 20;
inline constexpr int buttonGap = 2;
inline constexpr int buttonRadius = 3;
inline constexpr int glyphSize = 10;

// The pack's own words: the caption buttons' tooltips and the system menu's items.
inline constexpr std::u16string_view minimizeText = u"Minimize";
inline constexpr std::u16string_view closeText = u"Close";
inline constexpr std::u16string_view restoreText = u"Restore";

}  // namespace form::skin
