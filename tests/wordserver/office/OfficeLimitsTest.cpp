// The office's time limits as the environment gives them.

#include "wordserver/office/OfficeLimits.h"

#include <gtest/gtest.h>

#include "base/Utf.h"
#include "tests/support/ScopedEnvironment.h"
#include "wordauto/automation/AutomationError.h"

using namespace std::chrono_literals;
using wordserver::officeLimitsFromEnvironment;

// Sets the office's environment variables, reads them through officeLimitsFromEnvironment and
// checks either the limits it returns or the full text of the AutomationError it throws. The
// variables have to be set before the call, so each case makes its own ScopedEnvironment first.
// The last test goes the other way, from a duration to text.
TEST(OfficeLimits, SecondsWithFractionsAreTaken) {
  const struct {
    const char* text;
    std::chrono::milliseconds limit;
  } cases[] = {{"0.5", 500ms}, {"60", 60s}, {"2.", 2s}, {".25", 250ms}, {"0.0001", 1ms}, {"1000000", 1'000'000s}};
  // 0.0001 s is a tenth of a millisecond and becomes 1ms, not a limit of zero. 1000000 is the
  // largest value taken.
  for (const auto& c : cases) {
    testsupport::ScopedEnvironment environment;
    environment.set("BATCHPRINT_OFFICE_START_TIMEOUT", c.text);
    environment.set("BATCHPRINT_OFFICE_CALL_TIMEOUT", c.text);
    const auto limits = officeLimitsFromEnvironment();
    EXPECT_EQ(limits.startup, c.limit) << c.text;
    EXPECT_EQ(limits.call, c.limit) << c.text;
  }
}

// An empty value counts as unset and is not refused as junk.
TEST(OfficeLimits, UnsetOrEmptyKeepsTheDefaults) {
  testsupport::ScopedEnvironment environment;
  environment.set("BATCHPRINT_OFFICE_START_TIMEOUT", std::nullopt);
  environment.set("BATCHPRINT_OFFICE_CALL_TIMEOUT", "");
  environment.set("BATCHPRINT_OFFICE_PAGES", std::nullopt);
  const auto limits = officeLimitsFromEnvironment();
  EXPECT_EQ(limits.startup, 60s);
  EXPECT_EQ(limits.call, 120s);
  EXPECT_EQ(limits.pages, 500);
}

TEST(OfficeLimits, PagesAreAWholeNumberOrRefusedNamingTheVariable) {
  for (const auto& [text, pages] : {std::pair{"1", 1}, std::pair{"100", 100}, std::pair{"1000000", 1'000'000}}) {
    testsupport::ScopedEnvironment environment;
    environment.set("BATCHPRINT_OFFICE_PAGES", text);
    EXPECT_EQ(officeLimitsFromEnvironment().pages, pages) << text;
  }
  // Both 0 and 1000001 lie just outside the range, and 99999999999 does not fit a 32-bit int, so
  // it must be refused rather than wrapped into some other number.
  for (const char* junk : {"0", "-1", "+5", " 5", "1.5", "1e3", "abc", "1000001", "99999999999"}) {
    testsupport::ScopedEnvironment environment;
    environment.set("BATCHPRINT_OFFICE_PAGES", junk);
    try {
      officeLimitsFromEnvironment();
      // Reached only when nothing was thrown; unlike FAIL it lets the remaining values be tried.
      ADD_FAILURE() << junk << " was taken";
    } catch (const automation::AutomationError& e) {
      EXPECT_EQ(e.text(), u"环境变量 BATCHPRINT_OFFICE_PAGES 的值“" + base::fromUtf8(junk) +
                              u"”不是有效的页数：应为 1 到 1000000 之间的整数，例如 500");
    }
  }
}

TEST(OfficeLimits, JunkIsRefusedNamingTheVariable) {
  // Signs, leading spaces, exponents, hexadecimal, "inf" and "nan" are forms strtod would accept.
  for (const char* junk :
       {"abc", "0", "0.0", "-1", "+5", " 5", "5 ", "1e3", "inf", "nan", "0x10", "1,5", ".", "5s", "1000001"}) {
    for (const char* variable : {"BATCHPRINT_OFFICE_START_TIMEOUT", "BATCHPRINT_OFFICE_CALL_TIMEOUT"}) {
      testsupport::ScopedEnvironment environment;
      // One variable at a time, so the message has to name the one at fault.
      environment.set(variable, junk);
      try {
        officeLimitsFromEnvironment();
        ADD_FAILURE() << variable << "=" << junk << " was taken";
      } catch (const automation::AutomationError& e) {
        EXPECT_EQ(e.text(), u"环境变量 " + base::fromUtf8(variable) + u" 的值“" + base::fromUtf8(junk) +
                                u"”不是有效的秒数：应为大于 0、不超过 1000000 的数，例如 60 或 0.5");
      }
    }
  }
}

TEST(OfficeLimits, SecondsAreWrittenAsTheUserWouldWriteThem) {
  // Trailing zeros and a bare point are dropped: 1250ms is "1.25" and 60s is "60".
  const struct {
    std::chrono::milliseconds duration;
    const char16_t* text;
  } cases[] = {{500ms, u"0.5"}, {60s, u"60"}, {1ms, u"0.001"}, {1250ms, u"1.25"}, {0ms, u"0"}};
  for (const auto& c : cases) EXPECT_EQ(wordserver::secondsText(c.duration), c.text) << c.duration.count();
}
