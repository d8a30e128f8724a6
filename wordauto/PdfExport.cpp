#include "wordauto/PdfExport.h"

#include <vector>

#include "wordauto/WordConstants.h"
#include "wordauto/automation/AutomationError.h"
#include "wordauto/qozWord.h"

namespace word {

namespace {

using automation::Variant;

// "12.0.6425.1000" → {12, 0, 6425}; missing parts read 0.
std::vector<int> versionParts(const std::u16string& text) {
  std::vector<int> parts(3, 0);
  std::size_t part = 0;
  for (const char16_t c : text) {
    if (c == u'.') {
      if (++part == parts.size()) break;
    } else if (c >= u'0' && c <= u'9') {
      parts[part] = parts[part] * 10 + (c - u'0');
      if (parts[part] > 1000000) break;
    } else {
      break;
    }
  }
  return parts;
}

}  // namespace

std::optional<std::u16string> versionTooOldForPdf(const TqozWord& word) {
  if (word.applicationName() != u"Microsoft Word") return std::nullopt;
  const Variant& application = word.application();
  const std::u16string version = application.get(u"Version").asString();
  const std::vector<int> parts = versionParts(version);
  bool exports = parts[0] > 12;
  if (parts[0] == 12) exports = versionParts(application.get(u"Build").asString())[2] >= 6425;
  if (exports) return std::nullopt;
  return version;
}

bool exportPdf(const TqozWord& word, const std::u16string& path) {
  try {
    word.document().callDropping(u"ExportAsFixedFormat", {{Variant(path), Variant(wdExportFormatPDF)}});
  } catch (const automation::AutomationError& failure) {
    if (failure.code() != automation::status::kUnknownName) throw;
    return false;
  }
  return true;
}

}  // namespace word
