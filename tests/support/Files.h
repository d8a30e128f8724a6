#pragma once
// A whole file read or written in one step, bytes as they are.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace testsupport {

// Empty when the file cannot be read.
inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

}  // namespace testsupport
