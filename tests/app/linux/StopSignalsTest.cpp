// The stop signals, taken on their own thread: the first asks to stop, a second ends at once,
// and the object's own end is no stop at all.

#include "app/linux/StopSignals.h"

#include <signal.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// What the handlers saw, from the signals' thread.
class Seen {
 public:
  struct Call {
    int count = 0;
    std::thread::id thread;
  };

  void note(Call Seen::*call) {
    {
      std::lock_guard lock(mutex_);
      (this->*call).count++;
      (this->*call).thread = std::this_thread::get_id();
    }
    changed_.notify_all();
  }
  // Waits until the handler has run, at most a minute.
  bool waitFor(Call Seen::*call) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 60s, [&] { return (this->*call).count > 0; });
  }
  Call get(Call Seen::*call) {
    std::lock_guard lock(mutex_);
    return this->*call;
  }

  Call stopAsked, endNow;

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
};

}  // namespace

TEST(StopSignals, EachSignalAsksToStopOnItsOwnThreadAndASecondOneEndsNow) {
  for (const int first : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(first);
    std::atomic<bool> stopRequested{false};
    Seen seen;
    app::StopSignals signals(
        stopRequested, [&] { seen.note(&Seen::endNow); }, [&] { seen.note(&Seen::stopAsked); });
    ASSERT_EQ(kill(getpid(), first), 0);
    ASSERT_TRUE(seen.waitFor(&Seen::stopAsked));
    EXPECT_TRUE(stopRequested);
    EXPECT_NE(seen.get(&Seen::stopAsked).thread, std::this_thread::get_id());
    EXPECT_EQ(seen.get(&Seen::endNow).count, 0);

    ASSERT_EQ(kill(getpid(), first == SIGINT ? SIGTERM : SIGINT), 0);
    ASSERT_TRUE(seen.waitFor(&Seen::endNow));
    EXPECT_EQ(seen.get(&Seen::endNow).thread, seen.get(&Seen::stopAsked).thread);
    EXPECT_EQ(seen.get(&Seen::stopAsked).count, 1);
  }
}

// Its thread is woken with a signal of its own to end; that is no stop.
TEST(StopSignals, EndingWithoutASignalAsksNothing) {
  std::atomic<bool> stopRequested{false};
  Seen seen;
  {
    app::StopSignals signals(
        stopRequested, [&] { seen.note(&Seen::endNow); }, [&] { seen.note(&Seen::stopAsked); });
  }
  EXPECT_FALSE(stopRequested);
  EXPECT_EQ(seen.get(&Seen::stopAsked).count, 0);
  EXPECT_EQ(seen.get(&Seen::endNow).count, 0);
}
