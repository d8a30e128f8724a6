#pragma once
// The template path as typed, made into the one Word is given.

#include <string>

namespace batch {

// On Windows: one pair of double quotes around the whole path goes (Explorer's "复制为路径" adds
// them, and no Windows file name holds one), and a relative path is completed from the current
// folder, which Word, a process of its own, does not share. Elsewhere the path stays as typed.
std::u16string templatePathForWord(const std::u16string& typed);

}  // namespace batch
