#pragma once
// What a user is told when Word cannot be reached or refuses the run: advice in place of the
// system's words for the statuses that mean "not installed", "gone", "busy" or "protected".

#include <cstdint>
#include <optional>
#include <string>

namespace batch {

// The advice for a status that came without a description of the server's own (which says it
// best), or nothing. application is the name the user knows the program by ("Word", "WPS 文字").
std::optional<std::u16string> adviceForStatus(std::uint32_t status, const std::u16string& application);

// Word's description with the path taken out of it, where the message names the path already.
std::u16string withoutPath(const std::u16string& description, const std::u16string& path);

}  // namespace batch
