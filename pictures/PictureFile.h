#pragma once
// A picture's bytes from its file, read whole within the size limit, and a copy's bytes to its
// file. Failures are base::Failure with a reason that can stand after the file's name.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace pictures {

// Refuses, unread, a missing file, a folder, a file of no bytes and one over kMaxFileBytes.
std::vector<std::uint8_t> readPictureFile(const std::filesystem::path& path);

// A new file; one left half written is removed.
void writeCopyFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace pictures
