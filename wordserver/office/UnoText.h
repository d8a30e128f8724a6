#pragma once
// Text between the core's UTF-16 strings and UNO's OUString, which is UTF-16 as well (its
// sal_Unicode is a 16-bit integer type outside LibreOffice's own tree, hence the casts).

#include <string>
#include <string_view>

#include <rtl/ustring.hxx>

namespace wordserver {

inline rtl::OUString toOU(std::u16string_view text) {
  return rtl::OUString(reinterpret_cast<const sal_Unicode*>(text.data()), static_cast<sal_Int32>(text.size()));
}

inline std::u16string toU16(const rtl::OUString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.getStr()), static_cast<std::size_t>(text.getLength()));
}

inline std::u16string toU16(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

}  // namespace wordserver
