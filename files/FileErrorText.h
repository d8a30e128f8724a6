#pragma once
// The words for a failed file operation (an errno value), in the Chinese of the messages the
// user sees.

#include <string>

namespace files {

std::u16string fileErrorText(int error);

}  // namespace files
