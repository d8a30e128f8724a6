#pragma once
// Polls until the condition holds, at most a minute: long enough for a loaded machine.

#include <chrono>
#include <thread>

namespace testsupport {

template <typename Condition>
bool within(Condition condition) {
  using namespace std::chrono_literals;
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

}  // namespace testsupport
