#pragma once
// A server's own thread, as an out-of-process COM server has its own: every request to the
// objects it serves runs there, one at a time and in the order made, while the caller waits in
// its thread's wait hook (WaitHook.h).

#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>

#include "wordauto/automation/Variant.h"

namespace automation {

namespace detail {
class ServerQueue;
}

class ServerThread {
 public:
  ServerThread();
  // Runs what is still queued, releases included, then ends the thread.
  ~ServerThread();
  ServerThread(const ServerThread&) = delete;
  ServerThread& operator=(const ServerThread&) = delete;

  // Runs work on the thread and waits for it; its failure is thrown here. Called from the
  // thread itself, it runs at once.
  template <typename F>
  auto run(F&& work) -> decltype(work());
  // Queues work without waiting for it; the work must not throw.
  void post(std::function<void()> work);

  // The object as its callers reach it: each get, call and put runs on the thread, objects
  // handed back are served the same way, objects of its own passed as arguments arrive as
  // themselves, and the release of the served object runs there too.
  Variant serve(Variant object) const;

 private:
  void runWaiting(const std::function<void()>& work);
  std::shared_ptr<detail::ServerQueue> queue_;
  std::thread thread_;
};

template <typename F>
auto ServerThread::run(F&& work) -> decltype(work()) {
  using Result = decltype(work());
  if constexpr (std::is_void_v<Result>) {
    runWaiting([&] { work(); });
  } else {
    std::optional<Result> result;
    runWaiting([&] { result.emplace(work()); });
    return std::move(*result);
  }
}

}  // namespace automation
