#include "wordserver/office/OfficeLimits.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "base/Utf.h"
#include "wordauto/automation/AutomationError.h"

namespace wordserver {

namespace {

// Beyond this a deadline would overflow the clock; nobody waits that long for an office.
constexpr double kMostSeconds = 1'000'000;

// Plain decimal digits with an optional fraction: no signs, exponents, hexadecimal or "inf",
// which strtod would all take.
bool isPlainDecimal(std::string_view text) {
  bool digits = false, point = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits;
}

std::chrono::milliseconds secondsFromEnvironment(const char* name, std::chrono::milliseconds fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  const double seconds = isPlainDecimal(text) ? std::strtod(text, nullptr) : 0;
  if (!(seconds > 0) || seconds > kMostSeconds) {
    throw automation::AutomationError::serverException(
        u"环境变量 " + base::fromUtf8(name) + u" 的值“" + base::fromUtf8(text) +
        u"”不是有效的秒数：应为大于 0、不超过 1000000 的数，例如 60 或 0.5");
  }
  // At least a millisecond, so that a tiny positive value is not "no time at all".
  return std::chrono::milliseconds(std::max(1LL, std::llround(seconds * 1000)));
}

int countFromEnvironment(const char* name, int fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  const std::string_view digits(text);
  const bool plain = digits.size() <= 7 && digits.find_first_not_of("0123456789") == std::string_view::npos;
  const long count = plain ? std::strtol(text, nullptr, 10) : 0;
  if (count < 1 || count > 1'000'000) {
    throw automation::AutomationError::serverException(u"环境变量 " + base::fromUtf8(name) + u" 的值“" +
                                                       base::fromUtf8(text) +
                                                       u"”不是有效的页数：应为 1 到 1000000 之间的整数，例如 500");
  }
  return static_cast<int>(count);
}

}  // namespace

OfficeLimits officeLimitsFromEnvironment() {
  OfficeLimits limits;
  limits.startup = secondsFromEnvironment("BATCHPRINT_OFFICE_START_TIMEOUT", limits.startup);
  limits.call = secondsFromEnvironment("BATCHPRINT_OFFICE_CALL_TIMEOUT", limits.call);
  limits.pages = countFromEnvironment("BATCHPRINT_OFFICE_PAGES", limits.pages);
  return limits;
}

std::u16string secondsText(std::chrono::milliseconds duration) {
  const long long ms = duration.count();
  std::string text = std::to_string(ms / 1000);
  if (const long long fraction = ms % 1000) {
    std::string digits = std::to_string(1000 + fraction).substr(1);
    while (digits.back() == '0') digits.pop_back();
    text += "." + digits;
  }
  return base::fromUtf8(text);
}

}  // namespace wordserver
