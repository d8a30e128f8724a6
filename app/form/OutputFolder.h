#pragma once
// The folder PDF files go to, as the window names and shows it.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace form {

// "BatchPrint" inside the Documents folder, joined with the system's separator.
std::u16string defaultPdfFolder(std::u16string_view documents);

// The folder as a path: its wide name on Windows, its UTF-8 bytes elsewhere.
std::filesystem::path folderPath(const std::u16string& folder);

// caption + text, with the middle of text given up for "…" until width(whole) is at most
// maxWidth; the start of text and its end (a folder's own name) are kept as evenly as they fit,
// and a surrogate pair is never cut. Only "…" is left of text when nothing else fits.
std::u16string shortenedInTheMiddle(std::u16string_view caption, std::u16string_view text, int maxWidth,
                                    const std::function<int(std::u16string_view)>& width);

}  // namespace form
