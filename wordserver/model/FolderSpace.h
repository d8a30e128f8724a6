#pragma once
// The office's temporary folder as the server's messages name it, and whether it has room left
// for the office's work.

#include <filesystem>
#include <string>

namespace wordserver {

std::u16string temporaryFolderText(const std::filesystem::path& folder);

// Too little room left for the office's work: a page, a copy of the document.
bool lowOnSpace(const std::filesystem::path& folder);

}  // namespace wordserver
