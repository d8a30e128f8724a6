#pragma once
// The owner of one handle of a C interface (a file descriptor, a FILE*, a buffer the system
// allocated, a BSTR): it frees the handle with Close when it goes, exactly once.

#include <utility>

namespace base {

// Close is a function (not a lambda) that takes the handle; Invalid is the value that holds
// nothing and is never closed.
template <typename T, auto Close, T Invalid = T{}>
class UniqueHandle {
 public:
  UniqueHandle() noexcept = default;
  explicit UniqueHandle(T value) noexcept : value_(value) {}
  UniqueHandle(UniqueHandle&& other) noexcept : value_(other.release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  ~UniqueHandle() { reset(); }

  T get() const noexcept { return value_; }
  explicit operator bool() const noexcept { return value_ != Invalid; }

  // Frees what is held and holds value instead.
  void reset(T value = Invalid) noexcept {
    const T old = std::exchange(value_, value);
    if (old != Invalid) Close(old);
  }
  // Hands the handle over; the caller frees it now.
  [[nodiscard]] T release() noexcept { return std::exchange(value_, Invalid); }
  // For an out parameter: whatever was held is freed first.
  T* put() noexcept {
    reset();
    return &value_;
  }

 private:
  T value_ = Invalid;
};

}  // namespace base
