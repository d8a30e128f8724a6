// The watchdog alone, without an office: when it ends a call.

#include "wordserver/office/CallWatchdog.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/Within.h"

using namespace std::chrono_literals;
using testsupport::within;
using wordserver::CallWatchdog;

TEST(CallWatchdog, EndsACallPastItsLimitOnceWhileTheCallLasts) {
  std::atomic<int> expiries = 0;
  CallWatchdog watchdog(10ms, [&] { ++expiries; });
  EXPECT_FALSE(watchdog.expired());
  {
    const CallWatchdog::WatchedCall call(watchdog);
    EXPECT_TRUE(within([&] { return watchdog.expired(); }));
  }
  EXPECT_EQ(expiries, 1);
}

// The inner call's end leaves the outer one watched.
TEST(CallWatchdog, NestedCallsAreWatchedUntilTheOutermostEnds) {
  std::atomic<int> expiries = 0;
  CallWatchdog watchdog(50ms, [&] { ++expiries; });
  const CallWatchdog::WatchedCall outer(watchdog);
  { const CallWatchdog::WatchedCall inner(watchdog); }
  EXPECT_TRUE(within([&] { return expiries == 1; }));
}
