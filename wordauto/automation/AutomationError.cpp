#include "automation/AutomationError.h"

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

AutomationError::AutomationError(std::u16string text, std::uint32_t code)
    : Failure(std::move(text)), code_(code) {}

AutomationError AutomationError::unknownMember(std::u16string_view member) {
  return {u"Method '" + std::u16string(member) + u"' not supported by automation object",
          status::kUnknownName};
}

AutomationError AutomationError::serverException(std::u16string_view description, std::uint32_t code) {
  std::u16string text = trimServerDescription(description);
  if (text.empty()) text = statusText(code);
  return {std::move(text), code};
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

std::u16string trimServerDescription(std::u16string_view description) {
  std::size_t end = description.size();
  while (end > 0 && (description[end - 1] <= u' ' || description[end - 1] == u'.')) --end;
  return std::u16string(description.substr(0, end));
}

}  // namespace automation
