#pragma once
// The text of a names file, from its bytes. A byte-order mark decides the encoding (UTF-8,
// UTF-16 LE or BE). Without one, valid UTF-8 is UTF-8, and anything else is GB18030 (which
// covers GBK), as Chinese Windows saves "ANSI" text. Whatever decodes must still be text: no
// NUL or other control characters but line breaks and tabs.

#include <string>
#include <string_view>

#include "base/Failure.h"

namespace cli {

// The bytes are no text; the failure's text says why, in Chinese, for a message around it.
class NotText : public base::Failure {
 public:
  using Failure::Failure;
};

std::u16string decodeNamesText(std::string_view bytes);

}  // namespace cli
