#pragma once
// Which values of the list name a picture, and the file such a value names.

#include <filesystem>
#include <string_view>

namespace pictures {

// The value, without the blanks around it, ends in .jpg, .jpeg, .png, .bmp or .gif, in any case.
bool namesPicture(std::u16string_view value);

// The file the value names: an absolute path as it stands, a relative one taken from folder (the
// list's own); blanks around it dropped, ".." kept and resolved lexically.
std::filesystem::path picturePath(std::u16string_view value, const std::filesystem::path& folder);

}  // namespace pictures
