#include "app/form/ShellTarget.h"

namespace form {

std::u16string shellWorkingDirectory(std::u16string_view target) {
  const std::size_t end = target.find_last_of(u"\\:");
  return end == std::u16string_view::npos ? std::u16string() : std::u16string(target.substr(0, end + 1));
}

}  // namespace form
