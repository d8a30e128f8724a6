// GB18030 through glibc's iconv.

#include "app/cli/Gb18030.h"

#include <iconv.h>

#include <memory>

#include "base/Failure.h"

namespace cli {

std::optional<std::u16string> decodeGb18030(std::string_view bytes) {
  const iconv_t opened = iconv_open("UTF-16LE", "GB18030");
  if (opened == reinterpret_cast<iconv_t>(-1))
    throw base::Failure(u"这台电脑无法转换 GB18030 编码，读不了不是 UTF-8 的姓名名单：请把名单另存为 UTF-8 再试");
  const std::unique_ptr<void, decltype(&iconv_close)> converter(opened, &iconv_close);
  // One to four bytes give one character of one or two UTF-16 units: at most two bytes out for
  // each byte in.
  std::string input(bytes);
  std::string output(input.size() * 2, '\0');
  char* in = input.data();
  std::size_t inLeft = input.size();
  char* out = output.data();
  std::size_t outLeft = output.size();
  if (iconv(converter.get(), &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) return std::nullopt;
  output.resize(output.size() - outLeft);

  std::u16string text(output.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    text[i] = static_cast<char16_t>(static_cast<unsigned char>(output[2 * i]) |
                                    static_cast<unsigned char>(output[2 * i + 1]) << 8);
  }
  return text;
}

}  // namespace cli
