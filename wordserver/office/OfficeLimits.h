#pragma once
// How long the office may take to start and to answer one call, and how many pages it may export.

#include <chrono>
#include <string>

namespace wordserver {

struct OfficeLimits {
  std::chrono::milliseconds startup{60'000};  // from the first start to a working connection
  std::chrono::milliseconds call{120'000};    // one call before a hung office is killed
  // The office's PDF export keeps some memory every time (about 80 KB a page), and only a new
  // office gives it back: after this many pages the open documents move to a fresh one. Each move
  // costs about two seconds, so that a bound of 100 pages doubled a long run's time.
  int pages = 500;
};

// The limits, overridden by BATCHPRINT_OFFICE_START_TIMEOUT and BATCHPRINT_OFFICE_CALL_TIMEOUT
// (seconds, fractions allowed: "0.5") and BATCHPRINT_OFFICE_PAGES (a whole number of pages). A
// value that is no such number throws AutomationError with a message in Chinese naming the
// variable.
OfficeLimits officeLimitsFromEnvironment();

// "60", "0.5", "0.001": a duration in seconds as the user would write it.
std::u16string secondsText(std::chrono::milliseconds duration);

}  // namespace wordserver
