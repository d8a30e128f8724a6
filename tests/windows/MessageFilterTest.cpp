// The busy-server retry: what the registered filter answers COM, and that registration puts back
// the filter that was there before.

#include "wordauto/automation/com/MessageFilter.h"

#include <gtest/gtest.h>

#include <objbase.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/windows/support/ComApartment.h"
#include "wordauto/automation/AutomationError.h"
#include "wordauto/automation/CallWatch.h"
#include "wordauto/automation/com/ComObject.h"
#include "wordauto/automation/com/ComOwners.h"

using automation::com::ComPtr;
using automation::com::MessageFilterRegistration;
using automation::com::RetryPolicy;

namespace {

// The thread's filter now, left registered.
ComPtr<IMessageFilter> currentFilter() {
  IMessageFilter* current = nullptr;
  CoRegisterMessageFilter(nullptr, &current);
  const auto owner = ComPtr<IMessageFilter>::adopt(current);
  IMessageFilter* none = nullptr;
  CoRegisterMessageFilter(current, &none);
  return owner;
}

}  // namespace

TEST(MessageFilter, RetriesWhatABusyServerPutsOffForABoundedTime) {
  const wintest::ComApartment apartment;
  const MessageFilterRegistration registration(RetryPolicy{std::chrono::milliseconds(100), std::chrono::seconds(60)});
  const auto filter = currentFilter();
  ASSERT_TRUE(filter);

  struct Case {
    DWORD elapsed;
    DWORD rejection;
    DWORD answer;
  };
  const Case cases[] = {
      {0, SERVERCALL_RETRYLATER, 100},
      {59'999, SERVERCALL_RETRYLATER, 100},
      {60'000, SERVERCALL_RETRYLATER, static_cast<DWORD>(-1)},  // given up: the call fails
      {0, SERVERCALL_REJECTED, static_cast<DWORD>(-1)},         // refused outright: no retry
  };
  for (const auto& c : cases) {
    EXPECT_EQ(filter->RetryRejectedCall(nullptr, c.elapsed, c.rejection), c.answer)
        << c.elapsed << " ms, rejection " << c.rejection;
  }
  EXPECT_EQ(filter->HandleInComingCall(CALLTYPE_TOPLEVEL, nullptr, 0, nullptr), DWORD{SERVERCALL_ISHANDLED});
  EXPECT_EQ(filter->MessagePending(nullptr, 0, PENDINGTYPE_TOPLEVEL), DWORD{PENDINGMSG_WAITDEFPROCESS});
}

namespace {

// A watch that records what it hears and gives calls up when told to.
struct Watch : automation::CallWatch {
  int busy = 0;
  std::vector<std::chrono::milliseconds> waits;
  bool cancel = false;
  void serverBusy() override { ++busy; }
  void stillWaiting(std::chrono::milliseconds elapsed) override { waits.push_back(elapsed); }
  bool cancelWanted(std::chrono::milliseconds) override { return cancel; }
};

}  // namespace

// What Wine does not do (it never has a server answer SERVERCALL_RETRYLATER, and it goes on
// waiting for a call the filter cancels until the server answers), called here directly.
TEST(MessageFilter, WithAWatchRetriesUntilGivenUpAndGivesUpACallThatHasNoAnswer) {
  const wintest::ComApartment apartment;
  const MessageFilterRegistration registration;
  const auto filter = currentFilter();
  ASSERT_TRUE(filter);
  Watch watch;
  const automation::CallWatchRegistration watching(watch);

  // busy for ten minutes is still worth another try, and the watch hears of each
  EXPECT_EQ(filter->RetryRejectedCall(nullptr, 600'000, SERVERCALL_RETRYLATER), 100u);
  EXPECT_EQ(filter->RetryRejectedCall(nullptr, 0, SERVERCALL_REJECTED), static_cast<DWORD>(-1));
  EXPECT_EQ(watch.busy, 1);
  EXPECT_EQ(filter->MessagePending(nullptr, 16'000, PENDINGTYPE_TOPLEVEL), DWORD{PENDINGMSG_WAITDEFPROCESS});
  EXPECT_EQ(watch.waits, (std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(16'000)}));

  watch.cancel = true;
  EXPECT_EQ(filter->RetryRejectedCall(nullptr, 100, SERVERCALL_RETRYLATER), static_cast<DWORD>(-1));
  EXPECT_EQ(filter->MessagePending(nullptr, 16'100, PENDINGTYPE_TOPLEVEL), DWORD{PENDINGMSG_CANCELCALL});
}

// COM asks the filter only when a message arrives; a console program gets none of its own.
TEST(MessageFilter, WakesTheThreadWhileACallIsOut) {
  const wintest::ComApartment apartment;
  const MessageFilterRegistration registration(RetryPolicy{.wakeEvery = std::chrono::milliseconds(20)});
  const automation::com::OutgoingCall underWay;
  MSG message;
  bool woken = false;
  for (int round = 0; !woken && round < 1500; ++round) {  // up to half a minute on a loaded machine
    woken = PeekMessageW(&message, nullptr, WM_NULL, WM_NULL, PM_REMOVE) && message.hwnd == nullptr;
    if (!woken) MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_POSTMESSAGE);
  }
  EXPECT_TRUE(woken);
}

TEST(MessageFilter, RegistrationPutsBackThePreviousFilter) {
  const wintest::ComApartment apartment;
  EXPECT_FALSE(currentFilter());
  {
    const MessageFilterRegistration outer;
    const auto outerFilter = currentFilter();
    ASSERT_TRUE(outerFilter);
    {
      const MessageFilterRegistration inner;
      EXPECT_NE(currentFilter().get(), outerFilter.get());
    }
    EXPECT_EQ(currentFilter().get(), outerFilter.get());
  }
  EXPECT_FALSE(currentFilter());
}

TEST(MessageFilter, NeedsASingleThreadedApartment) {
  std::string outcome = "registered";
  std::thread worker([&] {
    try {
      const wintest::ComApartment apartment(COINIT_MULTITHREADED);
      const MessageFilterRegistration registration;
    } catch (const automation::AutomationError&) {
      outcome = "refused";
    } catch (const std::exception& e) {
      outcome = e.what();
    }
  });
  worker.join();
  EXPECT_EQ(outcome, "refused");
}
