#include "wordauto/automation/ServerThread.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "wordauto/automation/AutomationError.h"
#include "wordauto/automation/Dispatch.h"
#include "wordauto/automation/WaitHook.h"

namespace automation {

namespace detail {

// What the thread and the objects it serves share; the objects may outlive the thread.
class ServerQueue {
 public:
  // False once the thread has ended.
  bool push(std::function<void()> work) {
    {
      std::lock_guard lock(mutex_);
      if (ended_) return false;
      work_.push_back(std::move(work));
    }
    wake_.notify_one();
    return true;
  }

  void serve() {
    for (;;) {
      std::function<void()> next;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return stopping_ || !work_.empty(); });
        if (work_.empty()) {
          ended_ = true;
          return;
        }
        next = std::move(work_.front());
        work_.pop_front();
      }
      next();
    }
  }

  void stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
  }

  bool isCurrent() const { return std::this_thread::get_id() == threadId; }
  std::thread::id threadId;  // set once, before anything is queued

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> work_;
  bool stopping_ = false;
  bool ended_ = false;
};

}  // namespace detail

namespace {

class Call final : public PendingCall {
 public:
  bool finished() const override {
    std::lock_guard lock(mutex_);
    return done_;
  }

  void whenFinished(std::function<void()> wake) override {
    std::lock_guard lock(mutex_);
    if (done_) {
      wake();
    } else {
      wake_ = std::move(wake);
    }
  }

  bool waitFor(std::chrono::milliseconds limit) override {
    std::unique_lock lock(mutex_);
    return finishedSignal_.wait_for(lock, limit, [&] { return done_; });
  }

  void finish() {
    std::lock_guard lock(mutex_);
    done_ = true;
    // Under the lock: the caller cannot see the call finished, and go, before it has been woken.
    if (wake_) wake_();
    finishedSignal_.notify_all();
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable finishedSignal_;
  bool done_ = false;
  std::function<void()> wake_;
};

void runOn(detail::ServerQueue& queue, const std::function<void()>& work) {
  if (queue.isCurrent()) {
    work();
    return;
  }
  auto call = std::make_shared<Call>();
  std::exception_ptr failure;
  // The caller waits until the call has finished, so the work and the failure outlive it.
  const bool queued = queue.push([call, &work, &failure] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    call->finish();
  });
  if (!queued) throw AutomationError::failedStatus(status::kDisconnected);
  waitForCall(*call);
  if (failure) std::rethrow_exception(failure);
}

Variant served(const std::shared_ptr<detail::ServerQueue>& queue, Variant value);

class ServedObject final : public Dispatch {
 public:
  ServedObject(std::shared_ptr<detail::ServerQueue> queue, std::shared_ptr<Dispatch> target)
      : queue_(std::move(queue)), target_(std::move(target)) {}

  // The release is a request like any other, waited for: what the object holds (an office, say)
  // is gone when the caller goes on. Once the thread has ended, it is released here.
  ~ServedObject() override {
    if (queue_->isCurrent()) return;
    try {
      runOn(*queue_, [this] { target_.reset(); });
    } catch (...) {
    }
  }

  Variant get(std::u16string_view member) override {
    const std::u16string name(member);
    Variant result;
    runOn(*queue_, [&] { result = target_->get(name); });
    return served(queue_, std::move(result));
  }

  Variant call(std::u16string_view member, const Arguments& args, Result wanted) override {
    const std::u16string name(member);
    Arguments local = args;
    Variables variables;
    for (auto& value : local.positional) value = own(value, variables);
    for (auto& named : local.named) named.value = own(named.value, variables);
    Variant result;
    runOn(*queue_, [&] { result = target_->call(name, local, wanted); });
    // What the server left in the caller's variables, objects served like any it hands back.
    for (auto& [callers, standIn] : variables) *callers = served(queue_, std::move(*standIn));
    return served(queue_, std::move(result));
  }

  void put(std::u16string_view member, const Variant& value) override {
    const std::u16string name(member);
    const Variant local = own(value);
    runOn(*queue_, [&] { target_->put(name, local); });
  }

  bool servedBy(const detail::ServerQueue& queue) const { return queue_.get() == &queue; }
  const std::shared_ptr<Dispatch>& target() const { return target_; }

 private:
  // A caller's variable passed by reference, and the one the server gets in its place.
  using Variables = std::vector<std::pair<Variant*, std::unique_ptr<Variant>>>;

  // One of the server's own objects, handed back to it as itself.
  Variant own(const Variant& value) const {
    if (!value.isObject()) return value;
    const auto object = value.asObject();
    const auto* proxy = dynamic_cast<const ServedObject*>(object.get());
    return proxy && proxy->servedBy(*queue_) ? Variant(proxy->target()) : value;
  }

  // Also inside a variable passed by reference: the server gets a stand-in that holds it so.
  Variant own(const Variant& value, Variables& variables) const {
    if (value.kind() != VariantKind::VariantRef) return own(value);
    Variant* callers = value.variantTarget();
    auto standIn = std::make_unique<Variant>(own(*callers));
    Variant reference = Variant::byRef(*standIn);
    variables.emplace_back(callers, std::move(standIn));
    return reference;
  }

  std::shared_ptr<detail::ServerQueue> queue_;
  std::shared_ptr<Dispatch> target_;
};

Variant served(const std::shared_ptr<detail::ServerQueue>& queue, Variant value) {
  if (!value.isObject()) return value;
  auto object = value.asObject();
  if (const auto* proxy = dynamic_cast<const ServedObject*>(object.get()); proxy && proxy->servedBy(*queue)) {
    return value;
  }
  return Variant(std::shared_ptr<Dispatch>(std::make_shared<ServedObject>(queue, std::move(object))));
}

}  // namespace

ServerThread::ServerThread()
    : queue_(std::make_shared<detail::ServerQueue>()), thread_([queue = queue_] { queue->serve(); }) {
  // Known before any request can be queued.
  queue_->threadId = thread_.get_id();
}

ServerThread::~ServerThread() {
  queue_->stop();
  if (queue_->isCurrent()) {
    thread_.detach();  // the last owner let go on the thread itself: it ends when it returns
  } else {
    thread_.join();
  }
}

void ServerThread::post(std::function<void()> work) {
  if (!queue_->push(std::move(work))) throw AutomationError::failedStatus(status::kDisconnected);
}

Variant ServerThread::serve(Variant object) const { return served(queue_, std::move(object)); }

void ServerThread::runWaiting(const std::function<void()>& work) { runOn(*queue_, work); }

}  // namespace automation
