/*
 * Converts between UTF-16 text and BSTRs by explicit length, so embedded nulls survive; makeBstr's
 * result owns its string, textOf copies without freeing.
 */
#include "wordauto/automation/com/ComOwners.h"

#include <new>

namespace automation::com {

Bstr makeBstr(std::u16string_view text) {
  Bstr b(SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), static_cast<UINT>(text.size())));
  if (!b) throw std::bad_alloc();
  return b;
}

std::u16string textOf(BSTR b) {
  if (!b) return {};
  const auto* chars = reinterpret_cast<const char16_t*>(b);
  return std::u16string(chars, SysStringLen(b));
}


}  // namespace automation::com
