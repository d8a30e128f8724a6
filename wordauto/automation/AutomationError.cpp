#include "wordauto/automation/AutomationError.h"

#include <cstdio>

namespace automation {

namespace {

std::u16string ascii(const char* text) { return {text, text + std::char_traits<char>::length(text)}; }

std::u16string statusText(std::uint32_t code) {
  std::u16string message = systemMessage(code);
  if (!message.empty()) return message;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "OLE error %.8x", static_cast<unsigned>(code));
  return ascii(buffer);
}

}  // namespace

AutomationError::AutomationError(std::u16string text, std::uint32_t code, bool described)
    : Failure(std::move(text)), code_(code), described_(described) {}

AutomationError AutomationError::unknownMember(std::u16string_view member) {
  return {u"Method '" + std::u16string(member) + u"' not supported by automation object",
          status::kUnknownName};
}

AutomationError AutomationError::serverException(std::u16string_view description, std::uint32_t code) {
  std::u16string text = trimServerDescription(description);
  if (text.empty()) return {statusText(code), code};
  return {std::move(text), code, true};
}

AutomationError AutomationError::failedStatus(std::uint32_t code) { return {statusText(code), code}; }

AutomationError AutomationError::invalidVariantOperation() {
  return {u"Invalid variant operation", status::kTypeMismatch};
}

AutomationError AutomationError::invalidTypeConversion() {
  return {u"Invalid variant type conversion", status::kTypeMismatch};
}

AutomationError AutomationError::creationFailed(std::uint32_t code, std::u16string_view progId) {
  return {statusText(code) + u", ProgID: \"" + std::u16string(progId) + u"\"", code};
}

std::u16string cleanLines(std::u16string_view text) {
  std::u16string lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of(u"\r\n\v", start);
    if (end == std::u16string_view::npos) end = text.size();
    std::u16string_view line = text.substr(start, end - start);
    while (!line.empty() && line.front() <= u' ') line.remove_prefix(1);
    while (!line.empty() && line.back() <= u' ') line.remove_suffix(1);
    if (!line.empty()) {
      if (!lines.empty()) lines += u'\n';
      lines += line;
    }
    start = end + 1;
  }
  return lines;
}

std::u16string trimServerDescription(std::u16string_view description) {
  // Word breaks its descriptions with bare CRs, CR LF or vertical tabs; a bare CR on a console
  // sends the cursor back over what was written.
  std::u16string lines = cleanLines(description);
  std::size_t end = lines.size();
  while (end > 0 && (lines[end - 1] <= u' ' || lines[end - 1] == u'.')) --end;
  lines.resize(end);
  return lines;
}

FailureStatus currentFailureStatus() {
  try {
    throw;
  } catch (const AutomationError& e) {
    return {.code = e.code(), .described = e.hasServerDescription()};
  } catch (...) {
    return {};
  }
}

}  // namespace automation
