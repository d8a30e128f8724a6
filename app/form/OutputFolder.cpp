#include "app/form/OutputFolder.h"

#include <vector>

#include "app/form/FormTable.h"
#include "base/Utf.h"

namespace form {

namespace {

#ifdef _WIN32
constexpr char16_t kSeparator = u'\\';
#else
constexpr char16_t kSeparator = u'/';
#endif

using base::isHighSurrogate;

}  // namespace

std::u16string defaultPdfFolder(std::u16string_view documents) {
  std::u16string folder(documents);
  if (!folder.empty() && folder.back() != u'/' && folder.back() != u'\\') folder.push_back(kSeparator);
  return folder + std::u16string(kDefaultPdfFolderName);
}

std::filesystem::path folderPath(const std::u16string& folder) {
#ifdef _WIN32
  return std::filesystem::path(folder);
#else
  return std::filesystem::path(base::toUtf8(folder));
#endif
}

std::u16string shortenedInTheMiddle(std::u16string_view caption, std::u16string_view text, int maxWidth,
                                    const std::function<int(std::u16string_view)>& width) {
  std::u16string whole = std::u16string(caption) + std::u16string(text);
  if (text.empty() || width(whole) <= maxWidth) return whole;
  // Where each character starts, so that no cut falls inside a surrogate pair.
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i == 0 || !isHighSurrogate(text[i - 1])) starts.push_back(i);
  }
  const std::size_t count = starts.size();
  const auto keeping = [&](std::size_t kept) {
    const std::size_t head = kept / 2, tail = kept - head;  // the end gets the odd one
    const std::size_t headEnd = head < count ? starts[head] : text.size();
    const std::size_t tailStart = tail > 0 ? starts[count - tail] : text.size();
    return std::u16string(caption) + std::u16string(text.substr(0, headEnd)) + u"…" +
           std::u16string(text.substr(tailStart));
  };
  // The most characters that fit, fewer than all of them: widths grow with what is kept.
  std::size_t low = 0, high = count - 1;
  while (low < high) {
    const std::size_t middle = (low + high + 1) / 2;
    if (width(keeping(middle)) <= maxWidth) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return keeping(low);
}

}  // namespace form
