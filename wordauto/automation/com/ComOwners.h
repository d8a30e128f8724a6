#pragma once
// Owners of the COM resources the binding handles: interface references, BSTRs, VARIANTs and
// the strings inside an EXCEPINFO. Each releases what it holds exactly once.

#include <oaidl.h>
#include <oleauto.h>

#include <string>
#include <string_view>
#include <utility>

#include "base/UniqueHandle.h"

namespace automation::com {

// One counted reference to an interface.
template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  // Takes over a reference the caller already holds.
  static ComPtr adopt(T* p) noexcept {
    ComPtr owner;
    owner.p_ = p;
    return owner;
  }
  // Adds a reference of its own.
  static ComPtr share(T* p) noexcept {
    if (p) p->AddRef();
    return adopt(p);
  }
  ComPtr(const ComPtr& other) noexcept : p_(other.p_) {
    if (p_) p_->AddRef();
  }
  ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }
  ~ComPtr() { reset(); }

  void reset() noexcept {
    if (T* p = std::exchange(p_, nullptr)) p->Release();
  }
  T* get() const noexcept { return p_; }
  T* operator->() const noexcept { return p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }
  // For an out parameter; whatever was held is released first.
  T** put() noexcept {
    reset();
    return &p_;
  }
  void** putVoid() noexcept { return reinterpret_cast<void**>(put()); }
  // Hands the reference to the caller, as an out parameter that returns one must.
  [[nodiscard]] T* detach() noexcept { return std::exchange(p_, nullptr); }

 private:
  T* p_ = nullptr;
};

inline void freeBstr(BSTR b) { SysFreeString(b); }
// A BSTR this code allocated or was handed.
using Bstr = base::UniqueHandle<BSTR, freeBstr>;
// A new BSTR holding text; throws std::bad_alloc when there is no memory for it.
Bstr makeBstr(std::u16string_view text);

// A VARIANT cleared with VariantClear when it goes.
class OwnedVariant {
 public:
  OwnedVariant() noexcept { VariantInit(&v_); }
  OwnedVariant(const OwnedVariant&) = delete;
  OwnedVariant& operator=(const OwnedVariant&) = delete;
  ~OwnedVariant() { VariantClear(&v_); }

  VARIANT* get() noexcept { return &v_; }
  const VARIANT& operator*() const noexcept { return v_; }

 private:
  VARIANT v_;
};

// An EXCEPINFO whose strings are freed when it goes.
class OwnedExcepInfo {
 public:
  OwnedExcepInfo() noexcept : info_{} {}
  OwnedExcepInfo(const OwnedExcepInfo&) = delete;
  OwnedExcepInfo& operator=(const OwnedExcepInfo&) = delete;
  ~OwnedExcepInfo() {
    SysFreeString(info_.bstrSource);
    SysFreeString(info_.bstrDescription);
    SysFreeString(info_.bstrHelpFile);
  }

  EXCEPINFO* get() noexcept { return &info_; }
  EXCEPINFO* operator->() noexcept { return &info_; }

 private:
  EXCEPINFO info_;
};

// Text of a BSTR, empty for a null one.
std::u16string textOf(BSTR b);

}  // namespace automation::com
