#pragma once
// An action that runs when the scope ends, however it ends, unless it was released first: the
// clean-up of a step that has no owner of its own (a claimed file name, a pending job, a flag).

#include <utility>

namespace base {

template <typename F>
class [[nodiscard]] ScopeExit {
 public:
  explicit ScopeExit(F action) : action_(std::move(action)) {}
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;
  ~ScopeExit() {
    if (armed_) action_();
  }

  // The action will not run.
  void release() noexcept { armed_ = false; }

 private:
  F action_;
  bool armed_ = true;
};

template <typename F>
[[nodiscard]] ScopeExit<F> scopeExit(F action) {
  return ScopeExit<F>(std::move(action));
}

}  // namespace base
