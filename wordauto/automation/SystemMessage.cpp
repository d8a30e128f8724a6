#include "wordauto/automation/AutomationError.h"

#ifdef _WIN32
#include <windows.h>

#include "base/UniqueHandle.h"
#endif

namespace automation {

#ifdef _WIN32

namespace {

void freeLocal(wchar_t* text) { LocalFree(text); }
// The buffer FormatMessageW allocates.
using LocalText = base::UniqueHandle<wchar_t*, freeLocal>;

}  // namespace

// Trimmed as a client shows it: no line break or full stop at the end.
std::u16string systemMessage(std::uint32_t code) {
  LocalText buffer;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<LPWSTR>(buffer.put()), 0, nullptr);
  if (length == 0 || !buffer) return {};
  const auto* chars = reinterpret_cast<const char16_t*>(buffer.get());
  return trimServerDescription(std::u16string_view(chars, length));
}

#else

// Away from Windows there is no system message table; these are the few statuses the layer
// raises itself, in the words Windows uses for them.
std::u16string systemMessage(std::uint32_t code) {
  switch (code) {
    case status::kInvalidClassString: return u"Invalid class string";
    case status::kUnknownName: return u"Unknown name";
    case status::kTypeMismatch: return u"Type mismatch";
    case status::kParamNotFound: return u"Parameter not found";
    case status::kException: return u"Exception occurred";
    case status::kMemberNotFound: return u"Member not found";
    case status::kParamNotOptional: return u"Parameter not optional";
    default: return {};
  }
}

#endif

}  // namespace automation
