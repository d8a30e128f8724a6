#include "wordauto/automation/ServerThread.h"

#include <atomic>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "wordauto/automation/AutomationError.h"
#include "wordauto/automation/Dispatch.h"
#include "wordauto/automation/WaitHook.h"

using automation::Arguments;
using automation::AutomationError;
using automation::Dispatch;
using automation::Result;
using automation::ServerThread;
using automation::Variant;

namespace {

struct Seen {
  std::string what;
  std::thread::id thread;
};

// An object that notes each request with the thread it ran on; "child" hands out another such
// object, "take" notes whether its argument is that very child, "fail" throws.
class Noting final : public Dispatch, public std::enable_shared_from_this<Noting> {
 public:
  Noting(std::string name, std::shared_ptr<std::vector<Seen>> seen) : name_(std::move(name)), seen_(std::move(seen)) {}
  ~Noting() override { note("release " + name_); }

  Variant get(std::u16string_view member) override {
    note("get " + name_ + "." + narrow(member));
    if (member == u"child") {
      if (!child_) child_ = std::make_shared<Noting>(name_ + ".child", seen_);
      return Variant(std::shared_ptr<Dispatch>(child_));
    }
    return Variant(7);
  }
  Variant call(std::u16string_view member, const Arguments& args, Result) override {
    note("call " + name_ + "." + narrow(member));
    if (member == u"fail") throw AutomationError::serverException(u"文档已关闭", 0x800A1098);
    if (member == u"take") return Variant::boolean(args.positional.at(0).asObject() == child_);
    if (member == u"fill") *args.positional.at(0).variantTarget() = get(u"child");
    if (member == u"block") blocked_.get_future().wait();
    return Variant();
  }
  void put(std::u16string_view member, const Variant&) override { note("put " + name_ + "." + narrow(member)); }

  void unblock() { blocked_.set_value(); }

 private:
  static std::string narrow(std::u16string_view text) { return {text.begin(), text.end()}; }
  void note(std::string what) {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    seen_->push_back({std::move(what), std::this_thread::get_id()});
  }

  std::string name_;
  std::shared_ptr<std::vector<Seen>> seen_;
  std::shared_ptr<Noting> child_;
  std::promise<void> blocked_;
};

struct Served : testing::Test {
  std::shared_ptr<std::vector<Seen>> seen = std::make_shared<std::vector<Seen>>();
  std::optional<ServerThread> server{std::in_place};
  std::shared_ptr<Noting> app = std::make_shared<Noting>("App", seen);
  Variant served = server->serve(Variant(std::shared_ptr<Dispatch>(app)));

  std::thread::id serverThread() {
    return server->run([] { return std::this_thread::get_id(); });
  }
  std::vector<std::string> what() const {
    std::vector<std::string> all;
    for (const auto& s : *seen) all.push_back(s.what);
    return all;
  }
};

// Waits as a window would: in rounds, doing its own work in between, and can call again meanwhile.
class RoundsHook final : public automation::WaitHook {
 public:
  std::function<void(int round)> inRound;
  int waits = 0, rounds = 0;
  bool sawUnfinished = false, woken = false;

  void wait(automation::PendingCall& call) override {
    ++waits;
    call.whenFinished([this] { woken = true; });
    while (!call.finished()) {
      sawUnfinished = true;
      if (inRound) inRound(++rounds);
      call.waitFor(std::chrono::milliseconds(5));
    }
  }
};

}  // namespace

TEST_F(Served, RequestsAndReleasesRunOnTheServersThreadInTheOrderMade) {
  const auto id = serverThread();
  ASSERT_NE(id, std::this_thread::get_id());
  {
    const Variant child = served.get(u"child");
    child.put(u"Text", Variant(u"张三"));
    EXPECT_EQ(child.get(u"Count").asInt32(), 7);
    served.callDropping(u"Quit");
  }
  app.reset();
  served = Variant();
  server.reset();  // what is queued still runs

  EXPECT_EQ(what(), (std::vector<std::string>{"get App.child", "put App.child.Text", "get App.child.Count",
                                              "call App.Quit", "release App", "release App.child"}));
  for (const auto& s : *seen) EXPECT_EQ(s.thread, id) << s.what;
}

TEST_F(Served, ItsOwnObjectsComeBackAsThemselves) {
  const Variant child = served.get(u"child");
  EXPECT_FALSE(child.asObject() == nullptr);
  EXPECT_TRUE(served.call(u"take", {{child}}).asBool());
  Variant variable = child;  // by reference too, as a range goes to Tables.Add
  EXPECT_TRUE(served.call(u"take", {{Variant::byRef(variable)}}).asBool());
  EXPECT_EQ(variable.get(u"Count").asInt32(), 7);
  // One put into the caller's variable: what it holds is served as well.
  Variant filled;
  served.callDropping(u"fill", {{Variant::byRef(filled)}});
  const auto id = serverThread();
  filled.get(u"Count");
  EXPECT_EQ(seen->back().what, "get App.child.Count");
  EXPECT_EQ(seen->back().thread, id);
}

TEST_F(Served, FailuresReachTheCallerAsTheServerSaidThem) {
  try {
    served.callDropping(u"fail");
    FAIL() << "no failure";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.text(), u"文档已关闭");
    EXPECT_EQ(e.code(), 0x800A1098u);
  }
  EXPECT_EQ(served.get(u"Count").asInt32(), 7);  // and the server goes on
}

TEST_F(Served, CallerWaitsInItsHookWhileTheServerWorks) {
  RoundsHook hook;
  const automation::WaitHookRegistration installed(hook);
  std::vector<std::string> nested;
  hook.inRound = [&](int round) {
    // The call is still under way in the second round: the server is blocked until now. A
    // request made meanwhile waits behind the one under way, in the hook again.
    if (round == 2) nested.push_back(std::to_string(served.get(u"Count").asInt32()));
    // That wait's first round: the request is queued, and only now does the server go on.
    if (round == 3) app->unblock();
  };
  served.callDropping(u"block");
  EXPECT_TRUE(hook.sawUnfinished);
  EXPECT_TRUE(hook.woken);
  EXPECT_GE(hook.rounds, 3);
  EXPECT_EQ(hook.waits, 2);
  EXPECT_EQ(nested, std::vector<std::string>{"7"});
  const auto order = what();
  EXPECT_EQ(std::vector<std::string>(order.end() - 2, order.end()),
            (std::vector<std::string>{"call App.block", "get App.Count"}));
}

TEST(WaitHook, EachThreadHasItsOwnAndTheOneBeforeComesBack) {
  ServerThread server;
  RoundsHook outer, inner;
  const automation::WaitHookRegistration first(outer);
  {
    const automation::WaitHookRegistration second(inner);
    server.run([] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
    // Another thread calls without a hook: it blocks.
    std::thread([&] { server.run([] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }); }).join();
  }
  server.run([] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
  EXPECT_EQ(inner.waits, 1);
  EXPECT_EQ(outer.waits, 1);
}

TEST_F(Served, AnObjectWhoseServerHasEndedFailsAsDisconnected) {
  const Variant child = served.get(u"child");
  server.reset();
  try {
    child.get(u"Count");
    FAIL() << "answered";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.code(), automation::status::kDisconnected);
  }
  app.reset();
  // Released here now, since there is no thread left to do it.
  const auto before = seen->size();
  served = Variant();
  ASSERT_EQ(seen->size(), before + 1);
  EXPECT_EQ(seen->back().what, "release App");
  EXPECT_EQ(seen->back().thread, std::this_thread::get_id());
}
