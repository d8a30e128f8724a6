#pragma once
// How long the office may take to start and to answer one call.

#include <chrono>
#include <string>

namespace wordserver {

struct OfficeLimits {
  std::chrono::milliseconds startup{60'000};  // from the first start to a working connection
  std::chrono::milliseconds call{120'000};    // one call before a hung office is killed
};

// The limits, overridden by BATCHPRINT_OFFICE_START_TIMEOUT and BATCHPRINT_OFFICE_CALL_TIMEOUT
// (seconds, fractions allowed: "0.5"). A value that is no such number throws AutomationError
// with a message in Chinese naming the variable.
OfficeLimits officeLimitsFromEnvironment();

// "60", "0.5", "0.001": a duration in seconds as the user would write it.
std::u16string secondsText(std::chrono::milliseconds duration);

}  // namespace wordserver
