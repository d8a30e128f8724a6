#pragma once
// The print run's watch over its calls into Word: while one has no answer the status line says
// why (Word busy, or perhaps a dialog of Word's waiting for the user), and a stop the user asks
// for meanwhile gives the call up.

#include <chrono>
#include <optional>
#include <string>

#include "batch/RunHost.h"
#include "wordauto/automation/CallWatch.h"

namespace batch {

class RunWatch final : public automation::CallWatch {
 public:
  // slowAfter: how long a call may go unanswered before the status line says so.
  RunWatch(RunHost& host, std::chrono::milliseconds slowAfter) : host_(host), slowAfter_(slowAfter) {}

  // The name Word goes by in the texts, once it has said it.
  void setApplication(std::u16string name) { application_ = std::move(name); }
  // The run's own status, shown now and again after a notice of this watch.
  void show(std::u16string status);
  // A call into Word has returned: a notice shown meanwhile gives way to the run's status.
  void callReturned();

  void serverBusy() override;
  void stillWaiting(std::chrono::milliseconds elapsed) override;
  // Once a stop has been asked for, a call still out a moment later is given up: long enough for
  // an ordinary print or close to finish, short enough that the stop takes about a second.
  bool cancelWanted(std::chrono::milliseconds elapsed) override;

  static constexpr std::chrono::milliseconds kStopGrace{750};

 private:
  void notice(std::u16string text);

  RunHost& host_;
  std::chrono::milliseconds slowAfter_;
  std::u16string application_ = u"Word";
  std::optional<std::u16string> status_;  // the run's, when it has set one
  std::optional<std::u16string> notice_;  // shown instead, until the call returns
  std::optional<std::chrono::steady_clock::time_point> stopSeen_;
};

}  // namespace batch
